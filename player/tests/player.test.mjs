// The page-flip player in a real browser (Debian's chromium, headless).
//   node player/tests/player.test.mjs --player DIR [--screensaver DIR] [--out DIR] [BOOK_DIR]
// --player: a laid-out player (the application folder's Data/flash).
// --screensaver: a second copy that must be the same (Data/ScreenSaver).
// --out: where the screenshots go (default build/player-test-output).
// BOOK_DIR: also check a book already exported there (Book.html or index.html
// beside photo/ or Photo/), for instance one written by the program's preview.
// Exits 77 (skipped) when chromium or the npm packages are missing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  copyPlayer, drawPagePictures, pagedataXml, playlistXml, wavTone, writeExportedBook, writePagedata,
} from './fixtures.mjs';

const CHROMIUM = '/usr/bin/chromium';
const SKIP = 77;

function parseArguments(argv) {
  const options = { player: null, screensaver: null, out: path.resolve('build/player-test-output'), book: null };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--player') options.player = path.resolve(argv[++i]);
    else if (argv[i] === '--screensaver') options.screensaver = path.resolve(argv[++i]);
    else if (argv[i] === '--out') options.out = path.resolve(argv[++i]);
    else options.book = path.resolve(argv[i]);
  }
  return options;
}

const options = parseArguments(process.argv.slice(2));
if (!options.player || !fs.existsSync(path.join(options.player, 'Book.html'))) {
  console.error('player test: --player must name a laid-out player (the application folder\'s Data/flash)');
  process.exit(2);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log(`SKIP: ${CHROMIUM} is missing (scripts/setup installs it)`);
  process.exit(SKIP);
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (e) {
  console.log('SKIP: playwright-core is missing: run scripts/setup');
  process.exit(SKIP);
}

const BROWSER_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const PAGE_COUNT = 8; // cover, six inner pages, back cover: five spreads

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'folimora-player-test-'));
const contexts = [];
let browser; // a persistent context: every launch gets a new empty profile
let pictures;

async function launch(contextOptions = {}) {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, args: BROWSER_ARGS,
    viewport: { width: 1100, height: 720 }, ...contextOptions,
  });
  contexts.push(context);
  return context;
}

function bookFolder(name) {
  const folder = path.join(work, name);
  copyPlayer(options.player, folder);
  return folder;
}

async function open(context, file, query = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(pathToFileURL(file).href + query);
  await page.waitForFunction(() => document.body.dataset.state === 'ready' || document.body.dataset.state === 'error');
  return page;
}

async function waitReady(page) {
  await page.waitForFunction(() => window.folimoraPlayer && window.folimoraPlayer.ready);
}

async function spread(page) {
  return page.evaluate(() => Number(document.body.dataset.spread));
}

// Waits until the book shows the spread and no page is moving.
async function expectSpread(page, expected) {
  await page.waitForFunction((n) => Number(document.body.dataset.spread) === n
    && window.folimoraPlayer.pageFlip.getState() === 'read', expected, { timeout: 5000 })
    .catch(async () => assert.fail(`expected spread ${expected}, the book shows ${await spread(page)}`));
}

async function allPicturesLoaded(page) {
  await page.waitForFunction(() => Array.from(document.querySelectorAll('.page-picture'))
    .every((img) => img.complete), null, { timeout: 10000 });
  return page.evaluate(() => Array.from(document.querySelectorAll('.page-picture'))
    .map((img) => img.naturalWidth));
}

// Where the book's pages are on the screen, in CSS pixels of the window.
async function bookBounds(page) {
  return page.evaluate(() => {
    const box = document.querySelector('.book').getBoundingClientRect();
    const r = window.folimoraPlayer.pageFlip.getBoundsRect();
    return { left: box.left + r.left, top: box.top + r.top, width: r.width, height: r.height, pageWidth: r.pageWidth };
  });
}

async function screenshot(page, name) {
  await page.waitForTimeout(300); // the thumbnail strip scrolls smoothly
  await page.screenshot({ path: path.join(options.out, name) });
}

before(async () => {
  fs.mkdirSync(options.out, { recursive: true });
  browser = await launch();
  const blank = await browser.newPage();
  pictures = await drawPagePictures(blank, PAGE_COUNT);
  await blank.close();
});

after(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  fs.rmSync(work, { recursive: true, force: true });
});

test('the screensaver folder holds the same player', { skip: !options.screensaver && 'no folder named' }, () => {
  const files = (root) => fs.readdirSync(root, { recursive: true })
    .filter((f) => f === 'player' || f.startsWith('player' + path.sep) || f.endsWith('.html'))
    .filter((f) => fs.statSync(path.join(root, f)).isFile()).sort();
  const expected = files(options.player);
  assert.ok(expected.includes(path.join('player', 'page-flip.browser.js')));
  assert.deepEqual(files(options.screensaver), expected);
  for (const f of expected) {
    assert.ok(fs.readFileSync(path.join(options.screensaver, f)).equals(fs.readFileSync(path.join(options.player, f))), f);
  }
});

test('an exported book plays from file:// without a server and every picture loads', async () => {
  const folder = bookFolder('exported');
  writeExportedBook(folder, pictures);
  const page = await open(browser, path.join(folder, 'Book.html'));
  await waitReady(page);
  const widths = await allPicturesLoaded(page);
  assert.equal(widths.length, PAGE_COUNT);
  assert.ok(widths.every((w) => w === 500), `page picture widths ${widths}`);
  assert.equal(await page.locator('.thumb').count(), 5, 'one thumbnail per spread');
  assert.equal(await page.locator('.page-number').textContent(), '封面');
  assert.equal(await spread(page), 0);
  assert.deepEqual(page.errors, []);
  await screenshot(page, 'book-cover.png');
});

test('arrows, page keys, Home/End, click, drag, wheel and thumbnails turn the pages', async () => {
  const folder = bookFolder('navigate');
  writeExportedBook(folder, pictures);
  const page = await open(browser, path.join(folder, 'Book.html'));
  await waitReady(page);

  await page.keyboard.press('ArrowRight');
  await expectSpread(page, 1);
  assert.equal(await page.locator('.page-number').textContent(), '扉页 | 第 2 页 / 共 7 页');
  await page.keyboard.press('PageDown');
  await expectSpread(page, 2);
  assert.equal(await page.locator('.page-number').textContent(), '第 3–4 页 / 共 7 页');
  await page.keyboard.press('ArrowLeft');
  await expectSpread(page, 1);
  await page.keyboard.press('PageUp');
  await expectSpread(page, 0);
  await page.keyboard.press('ArrowLeft'); // nothing before the cover
  await page.waitForTimeout(300);
  await expectSpread(page, 0);
  await page.keyboard.press('End');
  await expectSpread(page, 4);
  assert.equal(await page.locator('.page-number').textContent(), '封底');
  await page.keyboard.press('ArrowRight'); // nothing after the back cover
  await page.waitForTimeout(300);
  await expectSpread(page, 4);
  await page.keyboard.press('Home');
  await expectSpread(page, 0);

  // A click at the outer edge of the right page turns forward, of the left page back.
  let b = await bookBounds(page);
  await page.mouse.click(b.left + b.width - 8, b.top + b.height / 2);
  await expectSpread(page, 1);
  await page.mouse.click(b.left + b.width - 8, b.top + b.height / 2);
  await expectSpread(page, 2);
  await page.mouse.click(b.left + 8, b.top + b.height / 2);
  await expectSpread(page, 1);
  // The middle of a page is for dragging, a click there leaves the page.
  await page.mouse.click(b.left + b.width * 0.75, b.top + b.height / 2);
  await page.waitForTimeout(300);
  await expectSpread(page, 1);
  // A corner is the engine's and the edge band ours: a click on both turns one page.
  await page.mouse.click(b.left + b.width - 5, b.top + 5);
  await expectSpread(page, 2);
  await page.waitForTimeout(400);
  await expectSpread(page, 2);
  await page.mouse.click(b.left + 5, b.top + b.height - 5);
  await expectSpread(page, 1);
  await page.waitForTimeout(400);
  await expectSpread(page, 1);

  // Dragging the right page over to the left.
  await page.mouse.move(b.left + b.width * 0.8, b.top + b.height * 0.6);
  await page.mouse.down();
  await page.mouse.move(b.left + b.width * 0.5, b.top + b.height * 0.55, { steps: 8 });
  await page.mouse.move(b.left + b.width * 0.1, b.top + b.height * 0.5, { steps: 8 });
  await page.mouse.up();
  await expectSpread(page, 2);

  // The wheel: down turns forward, up turns back, one page per notch.
  await page.mouse.move(b.left + b.width / 2, b.top + b.height / 2);
  await page.mouse.wheel(0, 120);
  await expectSpread(page, 3);
  await page.waitForTimeout(500);
  await page.mouse.wheel(0, -120);
  await expectSpread(page, 2);

  // Thumbnails go straight to their spread; the current one is marked.
  await page.locator('.thumb[data-spread="4"]').click();
  await expectSpread(page, 4);
  await page.locator('.thumb[data-spread="0"]').click();
  await expectSpread(page, 0);
  assert.equal(await page.locator('.thumb.current').getAttribute('data-spread'), '0');
  await page.locator('.nav-next').click();
  await expectSpread(page, 1);
  assert.equal(await page.locator('.thumb.current').getAttribute('data-spread'), '1');
  await page.locator('.nav-next').click();
  await expectSpread(page, 2);
  assert.deepEqual(page.errors, []);
  await screenshot(page, 'book-spread.png');
});

test('a missing or damaged picture leaves an empty page and the book goes on', async () => {
  const folder = bookFolder('missing');
  const broken = [...pictures];
  broken[2] = null; // missing
  broken[3] = Buffer.from('this is not a JPEG'); // damaged
  writeExportedBook(folder, broken);
  const page = await open(browser, path.join(folder, 'Book.html'));
  await waitReady(page);
  const widths = await allPicturesLoaded(page);
  assert.equal(widths[2], 0);
  assert.equal(widths[3], 0);
  assert.ok(widths.filter((w, i) => i !== 2 && i !== 3).every((w) => w === 500));
  assert.deepEqual(await page.evaluate(() => [2, 3].map((i) =>
    document.querySelector(`.page[data-index="${i}"]`).dataset.picture)), ['missing', 'missing']);
  for (let s = 1; s <= 4; s++) {
    await page.keyboard.press('ArrowRight');
    await expectSpread(page, s);
  }
  await page.locator('.thumb[data-spread="1"]').click();
  await expectSpread(page, 1);
  // The empty pages are white.
  const colour = await page.evaluate(() => getComputedStyle(document.querySelector('.page[data-index="2"]')).backgroundColor);
  assert.equal(colour, 'rgb(255, 255, 255)');
  await screenshot(page, 'book-missing-pictures.png');
});

test('absolute page paths (the album preview) and a lower-case photo folder', async () => {
  const pictureFolder = path.join(work, 'vtlflash');
  fs.mkdirSync(pictureFolder, { recursive: true });
  const files = pictures.map((bytes, i) => {
    const file = path.join(pictureFolder, `tp${i + 1} #x.tmp.jpg`); // a blank and a hash survive
    fs.writeFileSync(file, bytes);
    return file;
  });
  const folder = bookFolder('preview');
  writePagedata(path.join(folder, 'photo'), pagedataXml(files));
  const page = await open(browser, path.join(folder, 'Book.html'));
  await waitReady(page);
  const widths = await allPicturesLoaded(page);
  assert.ok(widths.every((w) => w === 500), `page picture widths ${widths}`);
  await page.keyboard.press('ArrowRight');
  await expectSpread(page, 1);
});

test('settings: start page, thumbnails off, background colour, soft covers, flipping off', async () => {
  const folder = bookFolder('settings');
  writeExportedBook(folder, pictures, {
    settings: {
      StartPage: '4', ThumbnailsEnabled: 'false', BackgroundColour: '0X336699', Hardcover: 'false',
      FlippingEnabled: 'false', PageWidth: '367', PageHeight: '500',
    },
  });
  const page = await open(browser, path.join(folder, 'Book.html'));
  await waitReady(page);
  assert.equal(await spread(page), 2, 'page 4 is on spread 2');
  assert.equal(await page.locator('.thumbs').count(), 0);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(51, 102, 153)');
  assert.deepEqual(await page.evaluate(() => [0, 7].map((i) => window.folimoraPlayer.pageFlip.getPage(i).getDensity())),
    ['soft', 'soft']);
  const b = await bookBounds(page);
  assert.ok(Math.abs(b.pageWidth / b.height - 367 / 500) < 0.01, 'the page proportions follow PageWidth/PageHeight');
  await page.mouse.click(b.left + b.width - 8, b.top + b.height / 2);
  await page.waitForTimeout(600);
  assert.equal(await spread(page), 2, 'no click flipping when flipping is disabled');
  await page.keyboard.press('ArrowRight');
  await expectSpread(page, 3);

  const hard = bookFolder('hard');
  writeExportedBook(hard, pictures);
  const other = await open(browser, path.join(hard, 'Book.html'));
  await waitReady(other);
  assert.deepEqual(await other.evaluate(() => [0, 7].map((i) => window.folimoraPlayer.pageFlip.getPage(i).getDensity())),
    ['hard', 'hard']);
});

test('missing or damaged page-flip data shows a message, not a blank page', async () => {
  const cases = [
    { name: 'no-data', write: () => {} },
    { name: 'bad-xml', write: (f) => writePagedata(path.join(f, 'Photo'), '<PageflipDataSet><Settings') },
    { name: 'wrong-root', write: (f) => writePagedata(path.join(f, 'Photo'), '<?xml version="1.0"?><AlbumInfo/>') },
  ];
  for (const c of cases) {
    const folder = bookFolder('message-' + c.name);
    c.write(folder);
    const page = await open(browser, path.join(folder, 'Book.html'));
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'error', c.name);
    assert.equal(await page.locator('.message-text').textContent(), '无法读取相册数据', c.name);
    if (c.name === 'no-data') await screenshot(page, 'book-no-data.png');
  }
  const empty = bookFolder('message-empty');
  writePagedata(path.join(empty, 'Photo'), pagedataXml([]));
  const page = await open(browser, path.join(empty, 'Book.html'));
  assert.equal(await page.locator('.message-text').textContent(), '相册中没有页面');
});

test('over http the XML alone is read when there is no pagedata.js', async () => {
  const folder = bookFolder('served');
  writeExportedBook(folder, pictures, { script: false });
  const server = http.createServer((request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200).end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/Flip.html`);
    await waitReady(page);
    const widths = await allPicturesLoaded(page);
    assert.ok(widths.every((w) => w === 500));
    await screenshot(page, 'flip-face.png');
  } finally {
    server.close();
  }
});

test('the screen face flips by itself, starts over at the end, and shows missing pages black', async () => {
  const folder = bookFolder('screen');
  const broken = [...pictures];
  broken[1] = null;
  writeExportedBook(folder, broken);
  const page = await open(browser, path.join(folder, 'Screen.html'), '?interval=400');
  await waitReady(page);
  assert.equal(await page.locator('.thumbs').count(), 0);
  assert.equal(await page.locator('.bar').count(), 0);
  assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 0)');
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.page[data-index="1"]')).backgroundColor),
    'rgb(0, 0, 0)');
  const seen = new Set();
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline && !(seen.has(4) && seen.size === 5 && (await spread(page)) === 0)) {
    seen.add(await spread(page));
    await page.waitForTimeout(100);
  }
  assert.deepEqual([...seen].sort(), [0, 1, 2, 3, 4], 'every spread was shown');
  assert.equal(await spread(page), 0, 'started over after the back cover');
  await page.keyboard.press('x'); // not a screensaver: keys do not end it
  assert.notEqual(await page.title(), 'folimora:quit');
  await page.waitForFunction(() => Number(document.body.dataset.spread) === 2);
  await screenshot(page, 'screen-face.png');
});

test('the screensaver (?saver=1) ends on a key or a real mouse move', async () => {
  const folder = bookFolder('saver');
  writeExportedBook(folder, pictures);
  const cases = [
    { name: 'key', act: (page) => page.keyboard.press('a') },
    { name: 'mouse move', act: async (page) => {
      await page.mouse.move(400, 300);
      await page.mouse.move(402, 301); // a jitter is not a move
      assert.equal(await page.title(), '屏幕保护', 'a jitter ends nothing');
      await page.mouse.move(480, 360, { steps: 4 });
    } },
  ];
  for (const c of cases) {
    const page = await open(browser, path.join(folder, 'Screen.html'), '?saver=1&interval=60000');
    await waitReady(page);
    assert.equal(await page.title(), '屏幕保护');
    await c.act(page);
    await page.waitForFunction(() => document.title === 'folimora:quit', null, { timeout: 3000 })
      .catch(() => assert.fail(c.name + ' did not end the screensaver'));
  }
});

test('the e-album plays its songs in order and loops; without songs it stays silent', async () => {
  const folder = path.join(work, 'ealbum');
  copyPlayer(options.player, folder, [['Book.html', 'index.html']]);
  writeExportedBook(folder, pictures);
  fs.mkdirSync(path.join(folder, 'mp3'));
  fs.writeFileSync(path.join(folder, 'mp3', '1.mp3'), wavTone(0.4, 440));
  fs.writeFileSync(path.join(folder, 'mp3', '2.mp3'), wavTone(0.4, 660));
  fs.writeFileSync(path.join(folder, 'mp3', 'mp3player.xml'), playlistXml(2));
  const page = await open(browser, path.join(folder, 'index.html'));
  await waitReady(page);
  await page.waitForFunction(() => document.body.dataset.song === 'mp3/1.mp3');
  assert.ok(await page.locator('.music-button').isVisible());
  // Sound may wait for the first gesture; a click on the book starts it.
  const b = await bookBounds(page);
  await page.mouse.click(b.left + b.width * 0.75, b.top + 20);
  await page.waitForFunction(() => document.body.dataset.music === 'playing');
  await page.waitForFunction(() => document.body.dataset.song === 'mp3/2.mp3', null, { timeout: 5000 });
  await page.waitForFunction(() => document.body.dataset.song === 'mp3/1.mp3', null, { timeout: 5000 });
  await page.locator('.music-button').click();
  assert.equal(await page.evaluate(() => document.querySelector('audio').paused), true, 'the button pauses');
  await page.locator('.music-button').click();
  await page.waitForFunction(() => !document.querySelector('audio').paused);
  await screenshot(page, 'ealbum.png');

  const silent = bookFolder('silent');
  writeExportedBook(silent, pictures);
  const quiet = await open(browser, path.join(silent, 'Book.html'));
  await waitReady(quiet);
  await quiet.waitForFunction(() => document.body.dataset.music === 'none');
  assert.equal(await quiet.locator('.music-button').isVisible(), false);
  await quiet.keyboard.press('ArrowRight');
  await expectSpread(quiet, 1);
});

test('the book fits its window at 100 % and 200 % scale, follows resizing, and keeps clear of the strip', async () => {
  const folder = bookFolder('scale');
  writeExportedBook(folder, pictures);
  for (const scale of [1, 2]) {
    const context = scale === 1 ? browser : await launch({ deviceScaleFactor: 2 });
    const page = await open(context, path.join(folder, 'Book.html'));
    await waitReady(page);
    await page.keyboard.press('ArrowRight');
    await expectSpread(page, 1);
    for (const size of [{ width: 1100, height: 720 }, { width: 700, height: 900 }, { width: 1400, height: 500 }]) {
      await page.setViewportSize(size);
      await page.waitForTimeout(200);
      const b = await bookBounds(page);
      const strip = await page.locator('.bar').boundingBox();
      const label = `${size.width}x${size.height} at ${scale}x`;
      assert.ok(b.left >= 0 && b.left + b.width <= size.width, `${label}: the book fits across`);
      assert.ok(b.top >= 0 && b.top + b.height <= strip.y, `${label}: the book stays above the bar and strip`);
      const centre = b.left + b.width / 2;
      assert.ok(Math.abs(centre - size.width / 2) < 2, `${label}: the book is centred (${JSON.stringify(b)})`);
      assert.ok(b.width >= size.width - 70 || b.top + b.height >= strip.y - 20, `${label}: the book fills its room`);
    }
    await page.setViewportSize({ width: 1100, height: 720 });
    await page.waitForTimeout(200);
    if (scale === 2) await screenshot(page, 'book-200-percent.png');
  }
});

test('an already exported book, if one was named', { skip: !options.book && 'no book folder named' }, async () => {
  const face = ['index.html', 'Book.html'].map((f) => path.join(options.book, f)).find((f) => fs.existsSync(f));
  assert.ok(face, `${options.book} holds neither index.html nor Book.html`);
  const page = await open(browser, face);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'ready',
    await page.locator('.message').textContent().catch(() => ''));
  const widths = await allPicturesLoaded(page);
  const missing = widths.map((w, i) => (w > 0 ? null : i)).filter((i) => i !== null);
  assert.deepEqual(missing, [], 'pages whose picture did not load');
  await screenshot(page, 'given-book-cover.png');
  const spreads = await page.evaluate(() => window.folimoraPlayer.spreads.length);
  for (let s = 1; s < spreads; s++) {
    await page.keyboard.press('ArrowRight');
    await expectSpread(page, s);
    if (s === 1) await screenshot(page, 'given-book-spread.png');
  }
  await page.keyboard.press('Home');
  await expectSpread(page, 0);
  assert.deepEqual(page.errors, []);
});
