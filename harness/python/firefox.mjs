// Debian's firefox-esr, driven by puppeteer-core over WebDriver BiDi, for the
// Python tests (browser.py): one JSON request a line on stdin, one answer a
// line on stdout, {"ok": value} or {"error": text}.
//   node firefox.mjs FIREFOX PREFS_JSON [on-display]
// on-display: on the DISPLAY in the environment, where it publishes its pages
// to screen readers; headless otherwise.
import * as readline from "node:readline";
import puppeteer from "puppeteer-core";

const [executablePath, prefs, where] = process.argv.slice(2);
const browser = await puppeteer.launch({
  browser: "firefox",
  executablePath,
  headless: where !== "on-display",
  extraPrefsFirefox: JSON.parse(prefs),
});
let page = null;
let noise = [];

async function freshTab() {
  const old = await browser.pages();
  page = await browser.newPage();
  for (const tab of old) await tab.close();
  noise = [];
  page.on("console", (message) => {
    const level = { warn: "WARNING", error: "SEVERE" }[message.type()];
    if (level) noise.push([level, message.text()]);
  });
  page.on("pageerror", (error) => noise.push(["SEVERE", String(error)]));
}

// A page that does not load in time fails the check that waits for it.
async function loadWithin(seconds, load) {
  try {
    await load(seconds * 1000);
  } catch (error) {
    if (error.name !== "TimeoutError") throw error;
    throw new Error(`the page did not load within ${seconds} s`);
  }
  return null;
}

// Firefox knows no "Space" and no "NumpadEnter"; it takes the character and
// WebDriver's code for the keypad's Enter.
const KEYS = { Space: " ", NumpadEnter: "\uE007" };

const requests = {
  freshTab,
  viewport: (width, height, deviceScaleFactor) =>
    page.setViewport({ width, height, deviceScaleFactor }),
  before: (source) => page.evaluateOnNewDocument(source),
  navigate: (url) => page.goto(url, { waitUntil: "domcontentloaded" }).then(() => null),
  visit: (url, seconds) =>
    loadWithin(seconds, (timeout) => page.goto(url, { waitUntil: "load", timeout })),
  reload: (seconds) =>
    loadWithin(seconds, (timeout) => page.reload({ waitUntil: "load", timeout })),
  evaluate: (source) => page.evaluate(source),
  title: () => page.title(),
  screenshot: (x, y, width, height) =>
    page.screenshot({ clip: { x, y, width, height }, encoding: "base64" }),
  click: async (x, y) => {
    await page.mouse.move(x, y);
    await page.mouse.click(x, y);
  },
  keys: async (keys, shift) => {
    for (const key of keys) {
      if (shift) await page.keyboard.down("Shift");
      await page.keyboard.press(KEYS[key] ?? key);
      if (shift) await page.keyboard.up("Shift");
    }
  },
  noise: () => noise.splice(0),
};

await freshTab();
process.stdout.write(JSON.stringify({ ok: "ready" }) + "\n");
for await (const line of readline.createInterface({ input: process.stdin })) {
  const { name, args } = JSON.parse(line);
  let answer;
  try {
    answer = { ok: (await requests[name](...args)) ?? null };
  } catch (error) {
    answer = { error: String(error?.message ?? error) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser.close();
