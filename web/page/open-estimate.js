// The estimate open on the page, in one place: as the server last answered it, its fields as they
// are being edited, and where its saving stands. The view, the saver and the list read it, and
// nothing of it is read back from the screen: what the user types goes into it as it is typed.
import {editableLine} from './lines.js';
import {quoteFieldsTyped} from './quote-fields.js';
import {settingsTyped, trimNames} from './takeoff.js';

// An estimate's stored fields as the page edits them: its texts, its whole numbers and its takeoff
// settings as typed (strings), its lines (lines.js): each roof's shape and values with its
// label, count, price, what the price is of, whether its area takes the crown and the roof's own
// takeoff settings (as stored: the form sets them); each item's name, quantity, unit and price;
// each heading's text; and the quote's own fields.
function editable(estimate) {
  const {name, client, site, date, notes} = estimate;
  const rows = estimate.rows.map(editableLine);
  const trimPrices = Object.fromEntries(trimNames.map(([kind]) => [kind, String(estimate.trim_prices?.[kind] ?? 0)]));
  return {name: name ?? '', client: client ?? '', site: site ?? '', date: date ?? '', notes: notes ?? '',
          tax_rate: String(estimate.tax_rate), takeoff: settingsTyped(estimate.takeoff), trim_prices: trimPrices, rows,
          ...quoteFieldsTyped(estimate)};
}

// What is known of an estimate just opened, or of none.
const opened = (stored) => ({
  stored,                       // the estimate as the server last answered it, or null when none is open
  edited: stored && editable(stored),  // its fields as they stand on the page
  revision: stored?.revision ?? 0,  // the revision that the fields shown were read or saved at
  unsent: null,                 // the fields as edited since they were last sent, to be saved, or null
  heldBy: 0,                    // the revision shown in a conflict until the user chooses a version, or 0
  theirs: null,                 // that version, which someone else saved
  gone: '',                     // why nothing more is sent, once the estimate was deleted elsewhere
  saveState: 'saved',           // the state of its saving that the page last showed
  editing: -1,                  // the roof that the form edits, or -1 for a new one
  deleted: null,                // a line deleted but not yet saved, which can still be put back: {line, index}
});

export function createOpenEstimate() {
  return {
    ...opened(null),
    sending: false,  // a save of this page on its way, whichever estimate is opened meanwhile
    get id() {
      return this.stored?.id ?? 0;
    },
    // The estimate as the server answered it, now open as stored, with nothing to save.
    open(stored) {
      Object.assign(this, opened(stored));
    },
    close() {
      Object.assign(this, opened(null));
    },
    // Whether the page shows anything that the server does not store: waiting, sent, refused or held.
    unsaved() {
      return this.sending || this.unsent !== null || this.saveState !== 'saved' || this.deleted !== null;
    },
  };
}
