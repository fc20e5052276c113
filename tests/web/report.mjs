// Check reporting in the style of the end-to-end scripts (tests/e2e/lib.sh): one line per
// check, "ok - ...", "not ok - ..." with the reason indented below, or "skip - ..." for a check
// the page cannot take yet (stated in the test with its reason), then "<name>: N passed,
// M failed, K skipped".
export class Report {
  constructor(name) {
    this.name = name;
    this.passed = 0;
    this.failed = 0;
    this.skipped = 0;
  }

  pass(description) {
    this.passed++;
    console.log(`ok - ${description}`);
  }

  fail(description, detail = '') {
    this.failed++;
    console.log(`not ok - ${description}`);
    if (detail) console.log(String(detail).replace(/^/gm, '    '));
  }

  skip(description, reason) {
    this.skipped++;
    console.log(`skip - ${description}: ${reason}`);
  }

  note(text) {
    console.log(String(text).replace(/^/gm, "# "));
  }

  // Runs fn; a true result (or { ok: true }) passes. { ok, detail } or a thrown error give the
  // reason of a failure; detail of a pass is printed as a note.
  async check(description, fn) {
    try {
      const result = await fn();
      const ok = typeof result === 'object' && result !== null ? result.ok : result;
      const detail = typeof result === 'object' && result !== null ? result.detail : '';
      if (ok) {
        this.pass(description);
        if (detail) this.note(detail);
      } else {
        this.fail(description, detail || 'the condition does not hold');
      }
      return Boolean(ok);
    } catch (e) {
      this.fail(description, e && e.stack ? e.stack.split('\n').slice(0, 4).join('\n') : String(e));
      return false;
    }
  }

  // Prints the summary; true when nothing failed and something passed.
  end() {
    const skipped = this.skipped ? `, ${this.skipped} skipped` : '';
    console.log(`${this.name}: ${this.passed} passed, ${this.failed} failed${skipped}`);
    return this.failed === 0 && this.passed > 0;
  }
}
