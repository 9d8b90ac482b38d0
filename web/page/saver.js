// Saves the open estimate as it is edited: a short while after the last change, one PUT at a time,
// each over the revision that the page last read, so that nobody's change is overwritten unseen.
import {saveEstimate} from './api.js';

const retryAfter = 5000;  // a server that did not answer, or had no room, is asked again after this long

// hooks: state(kind, why) with kind 'saved', 'saving', 'failed' or 'conflict';
// saved(estimate, latest), latest when no change was made since it was sent;
// conflict(theirs), the estimate stored by someone else, which this page's changes would overwrite;
// gone(), the estimate deleted elsewhere (its save answered no_estimate), for the page to call lost().
export function createSaver(hooks, delay = 400) {
  let id = 0;
  let revision = 0;
  let fields = null;   // the fields as edited since they were last sent, or null
  let sending = false;
  let heldBy = 0;      // the revision shown in a conflict until the user chooses a version, or 0
  let gone = '';       // why nothing more is sent, once the estimate was deleted elsewhere
  let timer = 0;
  let waiting = [];    // the callers of settled(), answered once nothing is left to send
  let last = 'saved';  // the state last reported

  function report(kind, why = '') {
    last = kind;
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
    heldBy = theirs.revision;
    hooks.conflict(theirs);
    report('conflict');
  }

  // Forgets what the estimate open until now had waiting, held or lost.
  function reset() {
    clearTimeout(timer);
    fields = null;
    heldBy = 0;
    gone = '';
  }

  // Whether the page shows anything that the server does not store: waiting, sent, refused or held.
  const unsaved = () => sending || fields !== null || last !== 'saved';

  async function send() {
    clearTimeout(timer);
    if (sending || !fields || heldBy !== 0 || gone) return;
    const forId = id, sent = fields;
    fields = null;
    sending = true;
    report('saving');
    let answer;
    try {
      answer = await saveEstimate(forId, sent, revision);
    } catch (error) {
      answer = {error};
    }
    sending = false;
    if (forId !== id) return;  // another estimate was opened meanwhile
    if (gone) {  // found deleted while this was on its way: whatever the answer, it is kept unsaved
      fields ??= sent;
      report('failed', gone);
      return;
    }
    if (answer.estimate) {
      revision = answer.estimate.revision;
      hooks.saved(answer.estimate, fields === null);
      if (fields) send();
      else report('saved');
      return;
    }
    fields ??= sent;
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
    // The estimate as the server answered it, now open, with nothing to save.
    open(estimate) {
      reset();
      id = estimate.id;
      revision = estimate.revision;
      report('saved');
    },
    close() {
      reset();
      id = 0;
    },
    // The estimate deleted elsewhere: nothing more is sent for it, and the state says `why` until
    // another is opened.
    lost(why) {
      clearTimeout(timer);
      gone = why;
      report('failed', why);
    },
    // Whether the open estimate was deleted elsewhere.
    deleted: () => gone !== '',
    // The estimate's stored fields as they now stand, to be saved.
    changed(newFields) {
      fields = newFields;
      if (heldBy !== 0) return;
      if (gone) {
        report('failed', gone);
        return;
      }
      report('saving');
      if (!sending) schedule(delay);
    },
    // Fields that cannot be saved as they stand: nothing is sent until they change.
    invalid(why) {
      clearTimeout(timer);
      fields = null;
      report('failed', why);
    },
    // After a conflict: this page's fields saved over the revision of the version seen; false when
    // there were none waiting to be sent, as when the conflict was seen before any was.
    overwrite(theirs) {
      revision = theirs.revision;
      heldBy = 0;
      if (!fields) return false;
      send();
      return true;
    },
    pending: () => sending || fields !== null,
    unsaved,
    // The revision that the fields shown were read or saved at.
    revision: () => revision,
    // The estimate as stored now, asked for at `asked` (revision() then), busy when the page holds
    // work that showing it would drop: 'newer' when someone else has saved it since and the page
    // may show it; 'held' when showing it would drop this page's changes, which are held as after
    // a refused save (a later version replaces the one shown); '' when it is no news, or this
    // page's own save under way.
    compare(stored, asked, busy = false) {
      if (sending || stored.id !== id || revision !== asked || stored.revision <= Math.max(revision, heldBy)) return '';
      if (!unsaved() && !busy) return 'newer';
      hold(stored);
      return 'held';
    },
    // Sends what is waiting now; resolves with the state once nothing is left to send.
    settled() {
      if (!sending && (!fields || heldBy !== 0 || gone)) return Promise.resolve(last);
      const done = new Promise((resolve) => waiting.push(resolve));
      if (!sending) send();
      return done;
    },
  };
}
