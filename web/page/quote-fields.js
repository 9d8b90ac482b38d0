// The quote's own fields in the particulars form: its number (given by the server, shown), how long
// its prices stand, its terms of payment, the time the work takes and how the client is addressed.

export const quoteTexts = ['valid_until', 'payment_terms', 'construction_period', 'honorific'];

// The quote's fields of a stored estimate as the page edits them.
export const quoteFieldsTyped = (estimate) => ({
  valid_until: estimate.valid_until ?? '', payment_terms: estimate.payment_terms ?? '',
  construction_period: estimate.construction_period ?? '', honorific: estimate.honorific || '御中',
});

// form: the particulars form (fields named as the server names them, and quote_number); open, the
// open estimate, whose edited fields take what is typed; changed() after every edit.
export function createQuoteFields(form, open, changed) {
  const field = (name) => form.elements.namedItem(name);
  for (const name of quoteTexts) {
    field(name).addEventListener(name === 'honorific' ? 'change' : 'input', () => {
      if (!open.edited) return;
      open.edited[name] = field(name).value;
      changed();
    });
  }
  return {
    show() {
      for (const name of quoteTexts) field(name).value = open.edited[name];
      field('quote_number').value = open.stored.quote_number ?? '';
    },
    // The fields to save, as they stand.
    fields: () => Object.fromEntries(quoteTexts.map((name) => [name, open.edited[name]])),
  };
}
