// The game's page in headless Chromium, as a phone shows it: 390 × 844 CSS pixels with touch.
// Serves build/web/site on 127.0.0.1 and plays it through the DevTools protocol: a tap starts,
// a drag steers the swarm, the stand-in plays an attempt to its win and the banner's title shows,
// reloads find the progress, a server that refuses everything still starts the game (the service
// worker), sound runs after the first touchend and reaches the output, the start tap vibrates, a
// lost WebGL context comes back, and the console shows no error. Screenshots go to
// build/web/screenshots/.
//   CHROMIUM  the browser (default: chromium on PATH)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

const root = resolve(import.meta.dirname, '../..');
const site = join(root, 'build/web/site');
const shots = join(root, 'build/web/screenshots');
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

let server;
let origin;
let refusing = false;
let browser;
let page;
let profile;
const problems = [];

function serve() {
  return new Promise((done) => {
    server = createServer((request, response) => {
      if (refusing) {
        request.socket.destroy();
        return;
      }
      const path = new URL(request.url, 'http://x').pathname;
      const file = join(site, path === '/' ? 'index.html' : path);
      if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      createReadStream(file).pipe(response);
    });
    server.listen(0, '127.0.0.1', () => {
      origin = `http://127.0.0.1:${server.address().port}`;
      done();
    });
  });
}

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Before any script of the page: vibrations, the first draw call, and an analyser between every
// audio node and the output, so that the test hears what the game plays.
function instrument() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  for (const name of ['drawElements', 'drawArrays', 'drawElementsInstanced', 'drawArraysInstanced', 'clear']) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      if (window.firstDraw === undefined) window.firstDraw = performance.now();
      return original.apply(this, args);
    };
  }
  window.audioContexts = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const context = target.context;
      if (!context.midgesAnalyser) {
        context.midgesAnalyser = context.createAnalyser();
        connect.call(context.midgesAnalyser, target);
        window.audioContexts.push(context);
      }
      return connect.call(this, context.midgesAnalyser, ...rest);
    }
    return connect.call(this, target, ...rest);
  };
}

async function open(path = '/') {
  await page.goto(origin + path, { waitUntil: 'load' });
  await page.waitForFunction(() => window.firstDraw !== undefined, { timeout: 60000 });
}

async function shot(name) {
  return page.screenshot({ path: join(shots, `${name}.png`) });
}

// Counts the screenshot's pixels that pass each test (a body over r, g, b) inside its area (fractions
// of the picture), with their mean x as a fraction of the width. The counting runs in the page, so
// that no picture crosses the DevTools connection but the screenshot itself.
async function measure(tests) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data, tests) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    return tests.map(({ body, area = [0, 0, 1, 1] }) => {
      const pass = new Function('r', 'g', 'b', `return ${body};`);
      let n = 0;
      let sumX = 0;
      for (let y = Math.floor(area[1] * image.height); y < area[3] * image.height; ++y) {
        for (let x = Math.floor(area[0] * image.width); x < area[2] * image.width; ++x) {
          const i = 4 * (y * image.width + x);
          if (pass(pixels[i], pixels[i + 1], pixels[i + 2])) {
            ++n;
            sumX += x;
          }
        }
      }
      return { n, x: n > 0 ? sumX / n / image.width : NaN };
    });
  }, png, tests);
}

const near = ([r, g, b], t) => `Math.abs(r - ${r}) <= ${t} && Math.abs(g - ${g}) <= ${t} && Math.abs(b - ${b}) <= ${t}`;
const swarm = { body: 'r + g + b < 160', area: [0, 0.6, 1, 0.97] };
const skyAndWater = { body: 'b > 150 && r < 150' };
const banner = [0.05, 0.3, 0.95, 0.6];
const winBlue = { body: near([0x2e, 0x86, 0xde], 30), area: banner };
const loseRed = { body: near([0xc0, 0x39, 0x2b], 30), area: banner };
const title = { body: 'r > 220 && g > 220 && b > 220', area: [0.08, 0.38, 0.92, 0.48] };
const progress = () => page.evaluate(() => UTF8ToString(_midges_web_progress()));
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function drag(fromX, toX, y, steps = 12) {
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(fromX + ((toX - fromX) * i) / steps, y);
    await sleep(60);
  }
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  await serve();
  profile = mkdtempSync(join(tmpdir(), 'midges-chromium-'));
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args, userDataDir: profile });
  page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  await page.evaluateOnNewDocument(instrument);
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('the page starts drawing the game into a canvas of its CSS box times the pixel ratio', async () => {
  const started = Date.now();
  await open();
  const firstDraw = await page.evaluate(() => window.firstDraw);
  console.log(`first drawn frame: ${firstDraw.toFixed(0)} ms after navigation (${Date.now() - started} ms in all)`);
  await sleep(1500);
  const size = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepEqual(size, [390, 844]);
  await shot('start');
});

test('a tap starts play, vibrates, and a drag moves the swarm the way it went', async () => {
  await page.touchscreen.tap(195, 300);
  await sleep(1200);
  assert.ok((await page.evaluate(() => window.vibrations.length)) > 0, 'the start tap calls navigator.vibrate');
  const [before] = await measure([swarm]);
  // The view widens to hold the track's whole width on the page's tall screen: five midges are few pixels.
  assert.ok(before.n > 15, `the swarm shows (${before.n} dark pixels)`);
  await page.touchscreen.touchStart(195, 650);
  await drag(195, 330, 650);
  await sleep(400);
  const [right] = await measure([swarm]);
  await shot('play');
  await drag(330, 60, 650, 20);
  await sleep(400);
  const [left] = await measure([swarm]);
  await page.touchscreen.touchEnd();
  assert.ok(right.x > before.x + 0.05, `dragged right, the swarm went right (${before.x.toFixed(3)} → ${right.x.toFixed(3)})`);
  assert.ok(left.x < right.x - 0.1, `dragged left, the swarm went left (${right.x.toFixed(3)} → ${left.x.toFixed(3)})`);
});

test('sound runs after the first touchend and the game plays into it', async () => {
  const heard = await page.evaluate(async () => {
    const context = window.audioContexts[0];
    if (!context) return { state: 'no context', peak: 0 };
    const samples = new Float32Array(context.midgesAnalyser.fftSize);
    let peak = 0;
    for (let i = 0; i < 40 && peak < 0.001; ++i) {
      context.midgesAnalyser.getFloatTimeDomainData(samples);
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
      await new Promise((done) => setTimeout(done, 50));
    }
    return { state: context.state, peak };
  });
  assert.equal(heard.state, 'running');
  assert.ok(heard.peak > 0.001, `the output carries the game's sound (peak ${heard.peak})`);
});

test('the stand-in plays an attempt to its win, and a reload right after it finds the win kept', async () => {
  await open('/?autoplay&seed=1');
  let result;
  for (let i = 0; i < 300 && !result; ++i) {
    await sleep(1000);
    const [won, lost] = await measure([winBlue, loseRed]);
    if (won.n > 4000) result = 'won';
    else if (lost.n > 4000) result = 'lost';
  }
  // The stand-in steps a fixed 1/60 s per animation frame, so on a software renderer the title's
  // pop, 0.8 s of game time after the banner starts to unfold, takes seconds of the wall clock.
  let titled = { n: 0 };
  for (let i = 0; i < 120 && result === 'won' && titled.n <= 400; ++i) {
    await sleep(500);
    [titled] = await measure([title]);
  }
  await shot('result');
  assert.equal(result, 'won', 'the win banner shows');
  assert.ok(titled.n > 400, `the title shows on the banner (${titled.n} white pixels)`);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.firstDraw !== undefined, { timeout: 60000 });
  assert.match(await progress(), /^midges: level 2 \(1 level won, template 1 next\)$/m);
});

test('a reload finds the stored level on the start screen', async () => {
  await open();
  await sleep(1000);
  assert.match(await progress(), /^midges: level 2 /m);
  await shot('start_level2');
});

test('with the server refusing every request the game still starts', async () => {
  refusing = true;
  try {
    await open();
    await sleep(1000);
    const [drawn] = await measure([skyAndWater]);
    assert.ok(drawn.n > 10000, 'the sky and water are drawn');
  } finally {
    refusing = false;
  }
});

test('a lost WebGL context comes back and the game draws again', async () => {
  await page.evaluate(() => {
    window.lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.lose.loseContext();
  });
  await sleep(500);
  await page.evaluate(() => window.lose.restoreContext());
  await sleep(2000);
  const [drawn] = await measure([skyAndWater]);
  assert.ok(drawn.n > 10000, 'the sky and water are drawn again');
});

test('at a device pixel ratio of 3 the canvas has three times the pixels', async () => {
  await page.emulate({ viewport: { ...phone, deviceScaleFactor: 3 },
                       userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  await open();
  await sleep(2000);
  assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1170, 2532]);
  await shot('start_dpr3');
  await page.emulate({ viewport: phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
});

test('the console showed no error', () => {
  assert.deepEqual(problems, []);
});

// A figure, not a check (MIDGES_WEB_FIGURES=1): the frame time in the page at a pixel ratio of 1 with
// about 2,000 midges, as bench_render's BM_FramesWithTheSwarmAt2000 measures the native window
// offscreen: the stand-in plays the benchmark's swarm level (seed 7) in a canvas of the native
// window's 540 × 960, and the last 200 animation frames before the result are timed.
test('frame time with about 2,000 midges', { skip: !process.env.MIDGES_WEB_FIGURES }, async () => {
  const level = readFileSync(join(root, 'bench/render/data/swarm_level.json'), 'utf8');
  const timed = await browser.newPage();
  await timed.emulate({ viewport: { ...phone, width: 540, height: 960 },
                        userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  await timed.evaluateOnNewDocument((text) => {
    window.frameStarts = [];
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      window.frameStarts.push(time);
      callback(time);
    });
    // The swarm level in place of the first, written after the packed files and before main.
    Object.defineProperty(window, 'Module', {
      configurable: true,
      set(module) {
        const started = module.onRuntimeInitialized;
        module.onRuntimeInitialized = () => {
          FS.writeFile('/assets/levels/level_01.json', text);
          started?.();
        };
        Object.defineProperty(window, 'Module', { value: module, writable: true, configurable: true });
      },
    });
  }, level);
  const previous = page;
  page = timed;
  try {
    await timed.goto(`${origin}/?autoplay&seed=7`, { waitUntil: 'load' });
    let ended = false;
    for (let i = 0; i < 300 && !ended; ++i) {
      await sleep(3000);
      const [won, lost] = await measure([winBlue, loseRed]);
      ended = won.n > 4000 || lost.n > 4000;
    }
    const starts = await timed.evaluate(() => window.frameStarts);
    const frames = starts.slice(1).map((t, i) => t - starts[i]).slice(-260, -60).sort((a, b) => a - b);
    const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))].toFixed(1);
    const size = await timed.evaluate(() => `${canvas.width} × ${canvas.height}`);
    console.log(`frame time with the swarm level's last 200 frames in a ${size} canvas: p50 ${at(0.5)} ms, p99 ${at(0.99)} ms`);
    await shot('swarm');
    assert.ok(ended, 'the attempt ended');
  } finally {
    page = previous;
    await timed.close();
  }
});
