// What a roof's unit price is of: its area, its panels or their metres. The units the page shows
// beside a roof's quantity and its price, by the pricing as the server names it.

// In the order the select offers them, the area first: a roof priced by area needs no takeoff.
export const pricings = [
  {name: 'm2', unit: 'm²', price: '円/m²'},
  {name: 'panel', unit: '枚', price: '円/枚'},
  {name: 'metre', unit: 'm', price: '円/m'},
];

const byName = new Map(pricings.map((p) => [p.name, p]));

// The quantity of one roof as the server answered it, with its unit: "7.613 m²", "110 枚", "87.480 m".
export function quantityText(row) {
  const unit = byName.get(row.pricing)?.unit ?? '';
  return unit ? `${row.quantity} ${unit}` : row.quantity;
}

// The unit of a roof's price: "円/m²", "円/枚" or "円/m".
export const priceUnit = (pricing) => byName.get(pricing)?.price ?? '円';
