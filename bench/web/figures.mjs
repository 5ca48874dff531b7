// SPDX-License-Identifier: MIT
// How the site's benchmarks give the rounds of a figure: min / median / max,
// and "missed" beside a goal that the median misses.
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export const spread = (values, digits = 0) => (values.length
  ? `${Math.min(...values).toFixed(digits)} / ${median(values).toFixed(digits)} / ${Math.max(...values).toFixed(digits)}`
  : 'none');

export const missed = (ok) => (ok ? '' : '  missed');
