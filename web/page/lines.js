// The lines of an estimate as the page edits them: roofs, items typed as they are (足場, 値引き) and
// headings, each as typed (strings) and as the server stores it; the choice of a roof's area with
// or without its crown; and the price a new roof starts at.

// The units offered for an item, any other may be typed.
export const itemUnits = ['m²', 'm', '枚', '式', '本', '箇所'];

// A line of an estimate as the server answered it, as the page edits it.
export function editableLine(row) {
  const kind = row.kind ?? 'roof';
  if (kind === 'heading') return {kind, label: row.label ?? ''};
  if (kind === 'item') {
    return {kind, label: row.label ?? '', quantity: String(row.quantity ?? '1'), unit: row.unit ?? '',
            unit_price: String(row.unit_price ?? 0)};
  }
  return {kind, shape: row.shape, values: [...row.values], label: row.label ?? '', count: String(row.count ?? 1),
          unit_price: String(row.unit_price ?? 0), pricing: row.pricing ?? 'm2', takeoff: {...row.takeoff},
          crown: row.crown ?? true};
}

// The fields of a line that the server stores, from a line as the server answered it or as edited
// (its numbers as they are: the view reads the edited ones first).
export function storedLine(row) {
  const kind = row.kind ?? 'roof';
  if (kind === 'heading') return {kind, label: row.label};
  if (kind === 'item') {
    const {label, quantity, unit, unit_price} = row;
    return {kind, label, quantity, unit, unit_price};
  }
  const {shape, values, label, count, unit_price, pricing, takeoff, crown} = row;
  return {kind, shape, values, label, count, unit_price, pricing, takeoff, crown: crown ?? true};
}

export const newItem = () => ({kind: 'item', label: '', quantity: '1', unit: '式', unit_price: '0'});
export const newHeading = () => ({kind: 'heading', label: ''});

// An item's quantity as typed, full-width digits taken: its text as the server takes it (at most
// two decimals, from 0 to 1,000,000), or null.
export function itemQuantity(typed) {
  const plain = typed.trim().replace(/[０-９．]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
  if (!/^\d{1,7}(\.\d{1,2})?$/.test(plain) || Number(plain) > 1000000) return null;
  return plain;
}

// The two areas of a shape that prints its area without and with the crown (strip): [without,
// with], the catalogue's m² columns; null for a shape with one area.
export function crownAreas(shape) {
  const areas = shape?.columns.filter((c) => c.kind === 'result' && c.unit === 'm2') ?? [];
  return areas.length === 2 ? areas : null;
}

// The choices of a roof's area, as the select offers them: [crown, text].
export function crownChoices(shape) {
  const [without, withCrown] = crownAreas(shape);
  return [[true, `頂部を含む（${withCrown.symbol}）`], [false, `頂部を除く（${without.symbol}）`]];
}

// The price a new roof of `shape` starts at, with what it is of: that of the last roof of the
// shape priced among `lines` (the open estimate's, in their order), else the office's last saved
// one (`prices`, as GET /api/office/prices answers them: the latest save's of each pricing; of
// several pricings, the first); null when none is priced.
export function lastPrice(shape, lines, prices) {
  const priced = (row) => (row.kind ?? 'roof') === 'roof' && row.shape === shape && Number(row.unit_price) > 0;
  const own = lines.findLast(priced);
  if (own) return {pricing: own.pricing, unit_price: String(own.unit_price)};
  const office = prices.find((price) => price.shape === shape);
  return office ? {pricing: office.pricing, unit_price: String(office.unit_price)} : null;
}
