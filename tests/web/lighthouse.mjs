// Lighthouse (from npm, pinned in this folder's lock file) on the system's Chromium: the
// scores of a page under the desktop or the mobile preset. One Chromium serves every run.
//
//   const lh = await startLighthouse();  const scores = await lh.scores(url, 'desktop', ['accessibility']);
//   await lh.close();
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';
import { CHROMIUM } from './browser.mjs';

export async function startLighthouse() {
  const chrome = await chromeLauncher.launch({
    chromePath: CHROMIUM,
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--mute-audio'],
  });
  return {
    // {category: score 0..100}, and the failing audits of those categories (score < 1) as
    // "id: title" lines, for a report to show.
    async scores(url, preset, categories) {
      const flags = { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories };
      const result = await lighthouse(url, flags, preset === 'desktop' ? desktopConfig : undefined);
      const lhr = result.lhr;
      const scores = {};
      const failing = [];
      for (const id of categories) {
        const category = lhr.categories[id];
        scores[id] = category && category.score !== null ? Math.round(category.score * 100) : null;
        for (const ref of category ? category.auditRefs : []) {
          const audit = lhr.audits[ref.id];
          if (ref.weight > 0 && audit && audit.score !== null && audit.score < 1) {
            failing.push(`${ref.id}: ${audit.displayValue || audit.score}`);
          }
        }
      }
      return { scores, failing, runtimeError: lhr.runtimeError ? lhr.runtimeError.message : null };
    },
    close: () => chrome.kill(),
  };
}
