// Asks headless Chromium how its developer tools' emulated vision deficiencies show a grid of
// colors, and writes its answers to tests/vision/chromium.tsv, which the simulation tests compare
// Tintor with.
//
//   cd tests/vision/oracle && npm ci && node answers.mjs
//
// Each color is a swatch of 8 by 8 CSS pixels at a device scale of 1; the page is captured through
// the DevTools protocol with each emulation in turn, and the middle pixel of each swatch read from
// the PNG. The capture without emulation must give back every color exactly, else the screenshot is
// color-managed and says nothing of the emulation.
import { chromium } from 'playwright-core';
import { writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const here = dirname(fileURLToPath(import.meta.url));

// The grid, in the order the tests build it too: the web-safe colors, every gray, then random
// colors from a 32-bit xorshift with a fixed seed. A color already listed is not listed again.
function grid() {
  const codes = [];
  const seen = new Set();
  const add = (r, g, b) => {
    const code = '#' + [r, g, b].map(c => c.toString(16).padStart(2, '0').toUpperCase()).join('');
    if (!seen.has(code)) {
      seen.add(code);
      codes.push(code);
    }
  };
  for (let r = 0; r <= 255; r += 51)
    for (let g = 0; g <= 255; g += 51)
      for (let b = 0; b <= 255; b += 51) add(r, g, b);
  for (let v = 0; v <= 255; ++v) add(v, v, v);
  let state = 20261216;
  for (let i = 0; i < 600; ++i) {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    add(state >>> 16 & 255, state >>> 8 & 255, state & 255);
  }
  return codes;
}

// An 8-bit RGB or RGBA PNG, as Chromium writes its screenshots, into rows of RGBA bytes.
function decodePng(file) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < file.length) {
    const length = file.readUInt32BE(offset);
    const type = file.toString('latin1', offset + 4, offset + 8);
    const body = file.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit, non-interlaced PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG color type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'iCCP' || type === 'gAMA' || type === 'cHRM') {
      throw new Error(`the screenshot carries a color profile (${type})`);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let c = 0; c < 4; ++c)
        pixels[(y * width + x) * 4 + c] = c < channels ? line[x * channels + c] : 255;
    previous = line;
  }
  return { width, pixels };
}

const codes = grid();
const columns = 40, size = 8;
const rows = Math.ceil(codes.length / columns);
const html = '<!DOCTYPE html><html><head><style>html,body{margin:0;background:#000}' +
  `div{position:absolute;width:${size}px;height:${size}px}</style></head><body>` +
  codes.map((code, i) => `<div style="left:${(i % columns) * size}px;top:${Math.floor(i / columns) * size}px;background:${code}"></div>`).join('') +
  '</body></html>';

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--force-color-profile=srgb',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const context = await browser.newContext({
  viewport: { width: columns * size, height: rows * size }, deviceScaleFactor: 1,
});
const page = await context.newPage();
await page.setContent(html);
const session = await context.newCDPSession(page);

async function capture(type) {
  await session.send('Emulation.setEmulatedVisionDeficiency', { type });
  // Two frames, so that the emulation has reached the compositor.
  await page.evaluate(() => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))));
  const { data } = await session.send('Page.captureScreenshot', { format: 'png' });
  const { width, pixels } = decodePng(Buffer.from(data, 'base64'));
  return codes.map((_, i) => {
    const x = (i % columns) * size + size / 2, y = Math.floor(i / columns) * size + size / 2;
    const at = (y * width + x) * 4;
    return '#' + [0, 1, 2].map(c => pixels[at + c].toString(16).padStart(2, '0').toUpperCase()).join('');
  });
}

const plain = await capture('none');
const wrong = codes.filter((code, i) => plain[i] !== code);
if (wrong.length)
  throw new Error(`without emulation ${wrong.length} colors come back changed, ${wrong[0]} as ` +
                  `${plain[codes.indexOf(wrong[0])]}: the capture is color-managed`);

const lines = [];
for (const type of ['protanopia', 'deuteranopia', 'tritanopia', 'achromatopsia']) {
  const seen = await capture(type);
  codes.forEach((code, i) => lines.push(`${type}\t${code}\t${seen[i]}`));
}
const version = browser.version();
await browser.close();

const header = [
  `# Chromium ${version}, Emulation.setEmulatedVisionDeficiency: how each color is shown ` +
    '(tests/vision/oracle/answers.mjs)',
  '# vision\tcolor\tas shown'];
writeFileSync(join(here, '..', 'chromium.tsv'), [...header, ...lines, ''].join('\n'));
console.log(`${codes.length} colors, 4 emulations, Chromium ${version}`);
