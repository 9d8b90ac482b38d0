// Saves the open estimate as it is edited: a short while after the last change, one PUT at a time,
// each over the revision that the page last read, so that nobody's change is overwritten unseen.
// Where the saving stands is the open estimate's own (open-estimate.js); the saver keeps only its
// timer and the callers waiting for it to settle.
import {saveEstimate} from './api.js';

const retryAfter = 5000;  // a server that did not answer, or had no room, is asked again after this long

// open: the open estimate (createOpenEstimate); hooks: state(kind, why) with kind 'saved',
// 'saving', 'failed' or 'conflict'; saved(estimate, latest), latest when no change was made since
// it was sent; conflict(theirs), the estimate stored by someone else, which this page's changes
// would overwrite; gone(), the estimate deleted elsewhere (its save answered no_estimate), for the
// page to call lost().
export function createSaver(open, hooks, delay = 400) {
  let timer = 0;
  let waiting = [];  // the callers of settled(), answered once nothing is left to send

  function report(kind, why = '') {
    open.saveState = kind;
    hooks.state(kind, why);
    if (kind !== 'saving') {
      for (const resolve of waiting) resolve(kind);
      waiting = [];
    }
  }

  function schedule(after) {
    clearTimeout(timer);
    timer = setTimeout(send, after);
  }

  // Nothing is sent until the user chooses between this page's version and `theirs`.
  function hold(theirs) {
    clearTimeout(timer);
    open.heldBy = theirs.revision;
    open.theirs = theirs;
    hooks.conflict(theirs);
    report('conflict');
  }

  async function send() {
    clearTimeout(timer);
    if (open.sending || !open.unsent || open.heldBy !== 0 || open.gone) return;
    const forId = open.id, sent = open.unsent;
    open.unsent = null;
    open.sending = true;
    report('saving');
    let answer;
    try {
      answer = await saveEstimate(forId, sent, open.revision);
    } catch (error) {
      answer = {error};
    }
    open.sending = false;
    if (forId !== open.id) return;  // another estimate was opened meanwhile
    if (open.gone) {  // found deleted while this was on its way: whatever the answer, it is kept unsaved
      open.unsent ??= sent;
      report('failed', open.gone);
      return;
    }
    if (answer.estimate) {
      open.stored = answer.estimate;
      open.revision = answer.estimate.revision;
      hooks.saved(answer.estimate, open.unsent === null);
      if (open.unsent) send();
      else report('saved');
      return;
    }
    open.unsent ??= sent;
    if (answer.conflict) {
      hold(answer.conflict);
      return;
    }
    if (answer.error.code === 'no_estimate') {
      hooks.gone();
      return;
    }
    // A refusal stays until the next change; a server that did not answer, or had no room, is
    // asked again.
    if (answer.error instanceof TypeError || answer.error.code === 'disk_full') schedule(retryAfter);
    report('failed', answer.error.message);
  }

  return {
    // The open estimate was opened anew (open.open()): nothing is waiting to be sent for it.
    opened() {
      clearTimeout(timer);
      report('saved');
    },
    closed() {
      clearTimeout(timer);
    },
    // The estimate deleted elsewhere: nothing more is sent for it, and the state says `why` until
    // another is opened.
    lost(why) {
      clearTimeout(timer);
      open.gone = why;
      report('failed', why);
    },
    // The estimate's stored fields as they now stand, to be saved.
    changed(fields) {
      open.unsent = fields;
      if (open.heldBy !== 0) return;
      if (open.gone) {
        report('failed', open.gone);
        return;
      }
      report('saving');
      if (!open.sending) schedule(delay);
    },
    // Fields that cannot be saved as they stand: nothing is sent until they change.
    invalid(why) {
      clearTimeout(timer);
      open.unsent = null;
      report('failed', why);
    },
    // After a conflict: this page's fields saved over the revision of the version seen; false when
    // there were none waiting to be sent, as when the conflict was seen before any was.
    overwrite(theirs) {
      open.revision = theirs.revision;
      open.heldBy = 0;
      open.theirs = null;
      if (!open.unsent) return false;
      send();
      return true;
    },
    pending: () => open.sending || open.unsent !== null,
    // The estimate as stored now, asked for at `asked` (open.revision then), busy when the page
    // holds work that showing it would drop: 'newer' when someone else has saved it since and the
    // page may show it; 'held' when showing it would drop this page's changes, which are held as
    // after a refused save (a later version replaces the one shown); '' when it is no news, or this
    // page's own save under way.
    compare(stored, asked, busy = false) {
      if (open.sending || stored.id !== open.id || open.revision !== asked ||
          stored.revision <= Math.max(open.revision, open.heldBy)) return '';
      if (!open.unsaved() && !busy) return 'newer';
      hold(stored);
      return 'held';
    },
    // Sends what is waiting now; resolves with the state once nothing is left to send.
    settled() {
      if (!open.sending && (!open.unsent || open.heldBy !== 0 || open.gone)) return Promise.resolve(open.saveState);
      const done = new Promise((resolve) => waiting.push(resolve));
      if (!open.sending) send();
      return done;
    },
  };
}
