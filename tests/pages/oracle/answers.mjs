// Asks headless Chromium what each page of the corpus shows, and writes its answers to
// tests/pages/chromium.tsv, which the page tests compare Tintor with.
//
//   cd tests/pages/oracle && npm ci && node answers.mjs
//
// A style sheet is shown as the only author style sheet of <html><body><p>Text</p></body></html>
// (it goes in a <style> in the head), an HTML document as it is, in a window of 1280 by 800 CSS
// pixels, on a screen, in the light color scheme. The answers are the body's computed color and
// the backgrounds of the root and the body, as computed, and as painted on a canvas: the page's
// canvas (white, unless the page asks for a dark color scheme only), the root's background over it, the body's over that, which is the background behind the
// body's text; the text color painted over that background.
import { chromium } from 'playwright-core';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const pages = join(dirname(fileURLToPath(import.meta.url)), '..');

// "### name" lines split a file into cases.
function casesOf(file) {
  const cases = [];
  for (const line of readFileSync(join(pages, file), 'utf8').split('\n')) {
    const name = line.match(/^### (.+)$/);
    if (name) cases.push({ name: name[1].trim(), lines: [] });
    else if (cases.length) cases.at(-1).lines.push(line);
  }
  return cases.map(({ name, lines }) => ({ name, text: lines.join('\n').trim() }));
}

const plainPage = css => `<html><head><style>${css}</style></head><body><p>Text</p></body></html>`;

const corpus = [];
for (const { name, text } of casesOf('stylesheets.txt'))
  corpus.push({ name: `stylesheet/${name}`, html: plainPage(text) });
for (const { name, text } of casesOf('documents.txt'))
  corpus.push({ name: `document/${name}`, html: text });
for (const value of readFileSync(join(pages, 'legacy-colors.txt'), 'utf8').split('\n')) {
  if (value === '' || value.startsWith('#!')) continue;
  const attribute = value.replaceAll('&', '&amp;').replaceAll('"', '&quot;');
  corpus.push({ name: `legacy/${value}`, html: `<body bgcolor="${attribute}">` });
}
for (const line of readFileSync(join(pages, 'frameworks.txt'), 'utf8').split('\n')) {
  const [name, path] = line.split('\t');
  if (!path) continue;
  const file = join(pages, 'frameworks', 'node_modules', path);
  if (!existsSync(file)) throw new Error(`${file} is missing: run npm ci in tests/pages/frameworks`);
  corpus.push({ name: `framework/${name}`, html: plainPage(readFileSync(file, 'utf8')) });
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
const context = await browser.newContext({
  viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, colorScheme: 'light',
  reducedMotion: 'no-preference', forcedColors: 'none',
});
const page = await context.newPage();
// Each page is loaded afresh, as a document of its own from an address of its own; nothing else is
// fetched, so a linked style sheet is not read.
let current = '';
await page.route('**/*', route => route.request().url() === 'http://page.test/'
  ? route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: current })
  : route.abort());
const version = browser.version();

const rows = [];
for (const { name, html } of corpus) {
  current = html;
  await page.goto('about:blank');
  await page.goto('http://page.test/', { waitUntil: 'load' });
  const answer = await page.evaluate(() => {
    const html = document.documentElement, body = document.body;
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 1;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    const paint = color => {
      context.fillStyle = '#000000';
      context.fillStyle = color;
      context.fillRect(0, 0, 1, 1);
    };
    const code = () => '#' + Array.from(context.getImageData(0, 0, 1, 1).data.slice(0, 3))
      .map(c => c.toString(16).padStart(2, '0').toUpperCase()).join('');
    const root = getComputedStyle(html).backgroundColor;
    const own = getComputedStyle(body).backgroundColor;
    const color = getComputedStyle(body).color;
    // The canvas is Canvas in the root's color scheme: white, unless the page asks for dark only.
    const probe = document.createElement('div');
    probe.style.cssText = 'all: initial; background-color: Canvas; color-scheme: inherit';
    html.appendChild(probe);
    const canvasColor = getComputedStyle(probe).backgroundColor;
    probe.remove();
    paint(canvasColor);
    paint(root);
    paint(own);
    const background = code();
    paint(color);
    return { background, text: code(), root, own, color, quirks: document.compatMode };
  });
  rows.push([name, answer.background, answer.text, answer.color, answer.own, answer.root,
             answer.quirks].join('\t'));
}
await browser.close();

const header = [`# Chromium ${version}: what each page of the corpus shows (tests/pages/oracle/answers.mjs)`,
  '# case\tbackground\ttext\tbody color\tbody background\troot background\tmode'];
writeFileSync(join(pages, 'chromium.tsv'), [...header, ...rows, ''].join('\n'));
console.log(`${rows.length} pages, Chromium ${version}`);
