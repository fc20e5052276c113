// What the web tests and the benchmark share: the paths of the tree, the system's Chromium
// driven by puppeteer-core (it downloads no browser of its own), and the page's test hooks.
import path from 'node:path';
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// POMU_WEB_SITE names another built site (the default is the preset web's).
export const SITE = path.resolve(process.env.POMU_WEB_SITE || path.join(ROOT, 'build/web/site'));
export const CHROMIUM = process.env.POMU_CHROMIUM || '/usr/bin/chromium';

export function launchBrowser(extraArgs = []) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    // As root Chromium runs only without its sandbox; fonts and pixels must not depend on a GPU.
    args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars', '--mute-audio', ...extraArgs],
    defaultViewport: null,
  });
}

// A page in a fresh browser context (its own storage, its own service workers) at a viewport.
export async function freshPage(browser, width, height, deviceScaleFactor = 1) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor });
  return { context, page };
}

// Waits until window.pomuran exists and its ready promise resolved.
export async function pageReady(page, timeoutMs = 30000) {
  await page.waitForFunction(() => Boolean(window.pomuran && window.pomuran.ready), { timeout: timeoutMs });
  await page.evaluate(() => window.pomuran.ready);
}

// Waits until the play shows its first frame; returns pomuran.firstFrameMs.
export async function firstFrame(page, timeoutMs = 30000) {
  await page.waitForFunction(() => window.pomuran && window.pomuran.firstFrameMs != null, { timeout: timeoutMs });
  return page.evaluate(() => window.pomuran.firstFrameMs);
}

export function fileExists(file) {
  try {
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}
