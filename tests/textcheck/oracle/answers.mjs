// Has headless Chromium draw pieces of pages built on real framework style sheets, and writes what
// it drew to tests/textcheck: each piece's pixels as shown, as shown with every text hidden, and
// with one text alone, as PNG files in shots/, and each text's color and font in chromium.tsv.
// The text check's tests read the first picture as a drag over the piece would, and work out the
// truth from the others: where the strokes are, and what lies next to them.
//
//   cd tests/textcheck/oracle && npm ci && node answers.mjs
//
// The style sheets are those of tests/pages/frameworks (npm ci there first). A piece is the
// element marked data-piece, with 8 CSS pixels of the page around it, as a drag takes it; its
// texts are the elements marked data-text, each with the text nodes that no other marked element
// holds. A text is hidden by painting its glyphs and decorations transparent, which changes
// nothing else of the layout or the paint.
import { chromium } from 'playwright-core';
import { readFileSync, writeFileSync, mkdirSync, rmSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = join(dirname(fileURLToPath(import.meta.url)), '..');
const frameworks = join(here, '..', 'pages', 'frameworks', 'node_modules');

function styleSheet(path) {
  const file = join(frameworks, path);
  if (!existsSync(file)) throw new Error(`${file} is missing: run npm ci in tests/pages/frameworks`);
  return readFileSync(file, 'utf8');
}

// Photo-like backgrounds, drawn by Chromium's own SVG filters: soft clouds, and a fine grain.
const photo = (frequency, octaves, seed, matrix) => {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="1400" height="400">` +
    `<filter id="f"><feTurbulence type="fractalNoise" baseFrequency="${frequency}" ` +
    `numOctaves="${octaves}" seed="${seed}"/><feColorMatrix values="${matrix}"/></filter>` +
    `<rect width="1400" height="400" filter="url(#f)"/></svg>`;
  return `url('data:image/svg+xml,${encodeURIComponent(svg)}')`;
};
// Sky blues and grays, opaque.
const sky = photo(0.012, 4, 7, '0.5 0 0 0 0.05  0.6 0 0 0 0.2  0.4 0 0 0 0.55  0 0 0 0 1');
const grain = photo(0.9, 2, 3, '0.6 0 0 0 0.1  0.6 0 0 0 0.15  0.6 0 0 0 0.2  0 0 0 0 1');

const frameworkCases = {
  'Bootstrap 5.3.9': {
    sheet: 'bootstrap/dist/css/bootstrap.css',
    body: '<div class="container py-4">%</div>',
    cases: {
      paragraph: '<p data-piece data-text>Bootstrap sets body text in the system font at one rem, on the page\'s white.</p>',
      link: '<p data-piece data-text>Read the <a href="#" data-text>guide to its colors</a> before you theme a page.</p>',
      secondary: '<p data-piece data-text class="text-body-secondary">Secondary text, a translucent body color.</p>',
      small: '<p data-piece data-text class="small">Small print of fourteen pixels, in the body color.</p>',
      display: '<h1 data-piece data-text class="display-5 fw-bold">A display heading</h1>',
      heading: '<h3 data-piece data-text>A third-level heading</h3>',
      buttons: '<div data-piece class="d-flex gap-2"><button class="btn btn-primary" data-text>Primary</button>' +
        '<button class="btn btn-success" data-text>Success</button><button class="btn btn-warning" data-text>Warning</button>' +
        '<button class="btn btn-danger" data-text>Danger</button></div>',
      alert: '<div data-piece data-text class="alert alert-warning">A warning alert with its emphasis color on a pale box.</div>',
      navbar: '<nav data-piece class="navbar navbar-expand bg-dark" data-bs-theme="dark"><div class="container-fluid">' +
        '<a class="navbar-brand" href="#" data-text>Brand</a><ul class="navbar-nav">' +
        '<li class="nav-item"><a class="nav-link active" href="#" data-text>Home</a></li>' +
        '<li class="nav-item"><a class="nav-link" href="#" data-text>Pricing</a></li></ul></div></nav>',
      badges: '<p data-piece class="fs-4"><span class="badge text-bg-primary" data-text>New</span> ' +
        '<span class="badge text-bg-secondary" data-text>Draft</span> <span class="badge text-bg-warning" data-text>Beta</span></p>',
      'gradient across': '<div data-piece data-text class="p-4 text-white fw-bold" style="background: linear-gradient(to right, #0D6EFD, #9EC5FE)">' +
        'White bold text on a gradient</div>',
      'gradient down': '<div data-piece data-text class="p-4 text-white fs-4 bg-primary bg-gradient">Bootstrap\'s own gradient, light at the top</div>',
      'photo clouds': `<div data-piece data-text class="p-4 text-white fw-bold fs-3" style="background: ${sky}">White text over a sky</div>`,
      'photo grain': `<div data-piece data-text class="p-4 text-white fs-5" style="background: ${grain}">A line of text over a noisy photo</div>`,
    },
  },
  'Pico 2.1.1': {
    sheet: '@picocss/pico/css/pico.css',
    body: '<main class="container">%</main>',
    cases: {
      paragraph: '<p data-piece data-text>Pico styles the bare elements, and its body text is a soft dark gray.</p>',
      link: '<p data-piece data-text>Its links are <a href="#" data-text>a clear blue</a> with a faint underline.</p>',
      heading: '<h1 data-piece data-text>Pico\'s first heading</h1>',
      subheading: '<h4 data-piece data-text>A fourth-level heading</h4>',
      buttons: '<div data-piece style="display:flex;gap:1rem"><button data-text>Primary</button>' +
        '<button class="secondary" data-text>Secondary</button><button class="contrast" data-text>Contrast</button></div>',
      small: '<p data-piece><small data-text>Small text in the muted color of Pico\'s small element.</small></p>',
      mark: '<p data-piece data-text>Some <mark data-text>marked words</mark> in a sentence.</p>',
      dark: '<article data-piece data-theme="dark" data-text>A card in Pico\'s dark theme, light text on slate.</article>',
      'photo clouds': `<div data-piece data-text style="padding:1.5rem;color:#fff;font-weight:700;font-size:1.75rem;background:${sky}">White text over a sky</div>`,
    },
  },
  'Bulma 1.0.4': {
    sheet: 'bulma/css/bulma.css',
    body: '<section class="section">%</section>',
    cases: {
      paragraph: '<div class="content"><p data-piece data-text>Bulma\'s content text, a dark gray on white, in its system font stack.</p></div>',
      link: '<div class="content"><p data-piece data-text>Bulma links are <a href="#" data-text>a bright blue</a> without an underline.</p></div>',
      title: '<h1 data-piece data-text class="title">A Bulma title</h1>',
      subtitle: '<h2 data-piece data-text class="subtitle">A subtitle, lighter and smaller</h2>',
      buttons: '<div data-piece class="buttons"><button class="button is-primary" data-text>Primary</button>' +
        '<button class="button is-link" data-text>Link</button><button class="button is-danger" data-text>Danger</button>' +
        '<button class="button is-dark" data-text>Dark</button></div>',
      notification: '<div data-piece data-text class="notification is-info">An info notification, dark text on a cyan box.</div>',
      tags: '<div data-piece class="tags are-large"><span class="tag is-success" data-text>Passed</span>' +
        '<span class="tag is-warning" data-text>Pending</span><span class="tag is-danger" data-text>Failed</span></div>',
      'hero bold': '<section data-piece class="hero is-link is-bold"><div class="hero-body"><p class="title" data-text>A bold hero</p></div></section>',
      'gradient across': '<div data-piece data-text class="has-text-white has-text-weight-bold is-size-4 p-5" ' +
        'style="background: linear-gradient(90deg, #485fc7, #66d1ff)">White on Bulma\'s blues</div>',
      'photo grain': `<div data-piece data-text class="has-text-white has-text-weight-bold is-size-4 p-5" style="background: ${grain}">Bold text over grain</div>`,
    },
  },
};

const scales = [1, 1.5, 2];
const shots = join(here, 'shots');
rmSync(shots, { recursive: true, force: true });
mkdirSync(shots);

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--force-color-profile=srgb',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--disable-quic'],
});
const version = browser.version();
const rows = [];
const slug = text => text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '');

for (const scale of scales) {
  const context = await browser.newContext({
    viewport: { width: 1000, height: 600 }, deviceScaleFactor: scale, colorScheme: 'light',
    reducedMotion: 'reduce', forcedColors: 'none',
  });
  const page = await context.newPage();
  let current = '';
  await page.route('**/*', route => route.request().url() === 'http://page.test/'
    ? route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: current })
    : route.abort());
  for (const [framework, { sheet, body, cases }] of Object.entries(frameworkCases)) {
    const css = styleSheet(sheet);
    for (const [name, html] of Object.entries(cases)) {
      current = `<!DOCTYPE html><html><head><meta charset="utf-8"><style>${css}</style>` +
        `<style>*{transition:none!important;animation:none!important;caret-color:transparent!important}</style>` +
        `</head><body>${body.replace('%', html)}</body></html>`;
      await page.goto('about:blank');
      await page.goto('http://page.test/', { waitUntil: 'load' });
      await page.evaluate(() => document.fonts.ready);
      const { clip, texts } = await page.evaluate(() => {
        const piece = document.querySelector('[data-piece]');
        const marked = [...piece.querySelectorAll('[data-text]')];
        if (piece.hasAttribute('data-text')) marked.unshift(piece);
        marked.forEach((element, i) => { element.dataset.text = i; });
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 1;
        const context = canvas.getContext('2d', { willReadFrequently: true });
        // The color a translucent text paints over the background behind it, where that is one
        // color: the nearest opaque background among its ancestors, else the canvas's white.
        const painted = element => {
          let behind = '#FFFFFF';
          for (let e = element; e; e = e.parentElement) {
            const style = getComputedStyle(e);
            if (style.backgroundImage === 'none' && !/rgba\(.*, 0\)$/.test(style.backgroundColor) &&
                style.backgroundColor !== 'transparent' && !/rgba/.test(style.backgroundColor)) {
              behind = style.backgroundColor;
              break;
            }
          }
          context.fillStyle = '#FFFFFF';
          context.fillRect(0, 0, 1, 1);
          context.fillStyle = behind;
          context.fillRect(0, 0, 1, 1);
          context.fillStyle = getComputedStyle(element).color;
          context.fillRect(0, 0, 1, 1);
          return '#' + Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3))
            .map(c => c.toString(16).padStart(2, '0').toUpperCase()).join('');
        };
        const texts = marked.map(element => {
          const style = getComputedStyle(element);
          return { color: style.color, painted: painted(element), size: parseFloat(style.fontSize),
                   weight: parseInt(style.fontWeight, 10), family: style.fontFamily.split(',')[0] };
        });
        const box = piece.getBoundingClientRect();
        const margin = 8;
        const left = Math.max(0, Math.floor(box.left - margin)), top = Math.max(0, Math.floor(box.top - margin));
        const right = Math.min(innerWidth, Math.ceil(box.right + margin));
        const bottom = Math.min(innerHeight, Math.ceil(box.bottom + margin));
        return { clip: { x: left, y: top, width: right - left, height: bottom - top }, texts };
      });
      // Shows the text marked which, or every text ('all'), or none (-1).
      const show = which => page.evaluate(which => {
        const piece = document.querySelector('[data-piece]');
        for (const element of [piece, ...piece.querySelectorAll('*')]) {
          const owner = element.closest('[data-text]');
          const visible = which === 'all' || (owner && piece.contains(owner) && owner.dataset.text === String(which));
          if (which === 'all') {
            element.style.removeProperty('-webkit-text-fill-color');
            element.style.removeProperty('text-decoration-color');
            element.style.removeProperty('text-shadow');
          } else if (visible) {
            element.style.setProperty('-webkit-text-fill-color', 'currentcolor', 'important');
            element.style.removeProperty('text-decoration-color');
            element.style.removeProperty('text-shadow');
          } else {
            element.style.setProperty('-webkit-text-fill-color', 'transparent', 'important');
            element.style.setProperty('text-decoration-color', 'transparent', 'important');
            element.style.setProperty('text-shadow', 'none', 'important');
          }
        }
        return new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)));
      }, which);
      const base = `${slug(framework.split(' ')[0])}-${slug(name)}-${String(scale).replace('.', '_')}`;
      const capture = async (which, file) => {
        await show(which);
        await page.screenshot({ path: join(shots, file), clip, scale: 'device', animations: 'disabled' });
      };
      await capture('all', `${base}.png`);
      await capture(-1, `${base}-behind.png`);
      for (let i = 0; i < texts.length; ++i) {
        const alone = texts.length === 1 ? `${base}.png` : `${base}-text${i}.png`;
        if (texts.length > 1) await capture(i, alone);
        const t = texts[i];
        rows.push([`${framework}/${name}`, scale, t.painted, t.color, t.size, t.weight, t.family,
                   `${base}.png`, `${base}-behind.png`, alone].join('\t'));
      }
    }
  }
  await context.close();
}
await browser.close();

const header = [
  `# Chromium ${version}: texts drawn on pages of framework style sheets (tests/textcheck/oracle/answers.mjs)`,
  '# case\tscale\ttext as painted\tcomputed color\tfont size (CSS px)\tfont weight\tfont family\tpiece\tbehind\talone'];
writeFileSync(join(here, 'chromium.tsv'), [...header, ...rows, ''].join('\n'));
console.log(`${rows.length} texts, Chromium ${version}`);
