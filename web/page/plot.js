// Plots drawn as SVG by hand: axes with units, linear or log scales, lines
// and stacked areas, legends. Labels take a small markup for subscripts and
// superscripts: "N_2", "α_{heat}", "m^2", "eV^{-3/2}".
'use strict';

const Plot = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const PALETTE = ['#1f77b4', '#ff7f0e', '#2ca02c', '#d62728', '#9467bd', '#8c564b', '#e377c2', '#7f7f7f',
                   '#bcbd22', '#17becf', '#393b79', '#ad494a', '#8ca252', '#de9ed6', '#636363', '#e7ba52'];

  function element(name, attributes, parent) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, value);
    if (parent) parent.appendChild(node);
    return node;
  }

  // Splits markup into [{text, shift}] with shift -1 (sub), 0, +1 (super).
  function pieces(markup) {
    const out = [];
    const pattern = /([_^])(\{([^}]*)\}|(.))/g;
    let last = 0;
    for (let m; (m = pattern.exec(markup));) {
      if (m.index > last) out.push({text: markup.slice(last, m.index), shift: 0});
      out.push({text: m[3] !== undefined ? m[3] : m[4], shift: m[1] === '_' ? -1 : 1});
      last = pattern.lastIndex;
    }
    if (last < markup.length) out.push({text: markup.slice(last), shift: 0});
    return out;
  }

  // An SVG <text> with the markup's subscripts and superscripts.
  function richText(parent, markup, attributes) {
    const text = element('text', attributes, parent);
    let shifted = 0;
    for (const piece of pieces(markup)) {
      const dy = (piece.shift - shifted) * -0.35;
      const span = element('tspan', dy ? {dy: `${dy}em`} : {}, text);
      if (piece.shift) span.setAttribute('font-size', '75%');
      span.textContent = piece.text;
      shifted = piece.shift;
    }
    if (shifted) element('tspan', {dy: `${shifted * 0.35}em`}, text).textContent = '\u200b';
    return text;
  }

  // The same markup as HTML, for tables and lists.
  function html(markup) {
    const escape = (s) => s.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
    return pieces(markup).map((p) => p.shift < 0 ? `<sub>${escape(p.text)}</sub>`
                                     : p.shift > 0 ? `<sup>${escape(p.text)}</sup>` : escape(p.text)).join('');
  }

  // Chemical formulas with their counts as subscripts: "NH3 + 1/2 O2 -> NH2 + OH".
  function formula(text) {
    return text.replace(/->/g, '→').replace(/([A-Za-z)])(\d+)/g, '$1_{$2}');
  }

  function scale(axis, from, to) {
    const [lo, hi] = axis.domain;
    if (axis.log) {
      const a = Math.log10(lo);
      const b = Math.log10(hi);
      return (v) => from + (Math.log10(v) - a) / (b - a || 1) * (to - from);
    }
    return (v) => from + (v - lo) / (hi - lo || 1) * (to - from);
  }

  function niceStep(span, count) {
    const raw = span / count;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    const f = raw / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
  }

  // Tick values and their labels (markup).
  function ticks(axis) {
    const [lo, hi] = axis.domain;
    if (axis.log) {
      const a = Math.ceil(Math.log10(lo) - 1e-9);
      const b = Math.floor(Math.log10(hi) + 1e-9);
      const every = Math.max(1, Math.ceil((b - a + 1) / 8));
      const out = [];
      for (let e = a; e <= b; ++e) if ((e - a) % every === 0) out.push({value: Math.pow(10, e), label: `10^{${e}}`});
      return out;
    }
    const step = niceStep(hi - lo, 6);
    const out = [];
    for (let v = Math.ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step) {
      const value = Math.abs(v) < step * 1e-9 ? 0 : v;
      out.push({value, label: String(Number(value.toPrecision(6)))});
    }
    return out;
  }

  function extent(values, log) {
    const usable = values.filter((v) => Number.isFinite(v) && (!log || v > 0));
    if (!usable.length) return log ? [1, 10] : [0, 1];
    let lo = Math.min(...usable);
    let hi = Math.max(...usable);
    if (log) {
      if (lo === hi) { lo /= 10; hi *= 10; }
      return [Math.pow(10, Math.floor(Math.log10(lo))), Math.pow(10, Math.ceil(Math.log10(hi)))];
    }
    if (lo === hi) { lo -= 1; hi += 1; }
    const step = niceStep(hi - lo, 6);
    return [Math.floor(lo / step) * step, Math.ceil(hi / step) * step];
  }

  // figure: {title, width, height, x: {label, log, domain?}, y: {label, log, domain?},
  //        series: [{name, points: [[x, y]], color?}], stacked?, legend?: 'right'|'none'}
// A log axis may set `decades`, the most it shows below its top.
  function chart(figure) {
    const width = figure.width || 760;
    const height = figure.height || 380;
    const legendWidth = figure.legend === 'none' ? 0 : (figure.legendWidth || 230);
    const margin = {left: 74, right: 16 + legendWidth, top: figure.title ? 28 : 12, bottom: 46};
    const svg = element('svg', {width, height, viewBox: `0 0 ${width} ${height}`, role: 'img'});
    if (figure.title) richText(svg, figure.title, {x: margin.left, y: 18, 'font-size': 14, 'font-weight': 'bold'});

    const xs = figure.series.flatMap((s) => s.points.map((p) => p[0]));
    const ys = figure.stacked ? [0, 1] : figure.series.flatMap((s) => s.points.map((p) => p[1]));
    const xAxis = {...figure.x, domain: figure.x.domain || extent(xs, figure.x.log)};
    const yAxis = {...figure.y, domain: figure.y.domain || extent(ys, figure.y.log)};
    // A log axis shows at most `decades` below its top: round-off in a tail
    // need not squash the rest.
    if (yAxis.log && yAxis.decades) yAxis.domain = [Math.max(yAxis.domain[0], yAxis.domain[1] / Math.pow(10, yAxis.decades)), yAxis.domain[1]];
    const left = margin.left;
    const right = width - margin.right;
    const top = margin.top;
    const bottom = height - margin.bottom;
    const X = scale(xAxis, left, right);
    const Y = scale(yAxis, bottom, top);

    const clipId = `clip${Math.random().toString(36).slice(2)}`;
    element('rect', {x: left, y: top, width: right - left, height: bottom - top},
            element('clipPath', {id: clipId}, element('defs', {}, svg)));
    const area = element('g', {'clip-path': `url(#${clipId})`}, svg);

    figure.series.forEach((s, k) => { s.color = s.color || PALETTE[k % PALETTE.length]; });
    if (figure.stacked) {
      const n = figure.series.length ? figure.series[0].points.length : 0;
      const base = new Array(n).fill(0);
      for (const s of figure.series) {
        const lower = base.slice();
        s.points.forEach((p, i) => { base[i] += Number.isFinite(p[1]) ? p[1] : 0; });
        const upper = s.points.map((p, i) => `${X(p[0])},${Y(base[i])}`);
        const back = s.points.map((p, i) => `${X(p[0])},${Y(lower[i])}`).reverse();
        element('polygon', {points: upper.concat(back).join(' '), fill: s.color, stroke: 'none'}, area);
      }
    } else {
      for (const s of figure.series) {
        // A value that cannot be shown (not finite, or not above 0 on a log
        // axis) breaks the line.
        let run = [];
        const flush = () => {
          if (run.length > 1) element('polyline', {points: run.join(' '), fill: 'none', stroke: s.color, 'stroke-width': 1.6}, area);
          if (run.length === 1) element('circle', {cx: run[0].split(',')[0], cy: run[0].split(',')[1], r: 2, fill: s.color}, area);
          run = [];
        };
        for (const [x, y] of s.points) {
          if (Number.isFinite(x) && Number.isFinite(y) && (!yAxis.log || y > 0) && (!xAxis.log || x > 0)) run.push(`${X(x)},${Y(y)}`);
          else flush();
        }
        flush();
      }
    }

    // Axes, ticks and their labels.
    const axes = element('g', {stroke: '#333', 'font-size': 11}, svg);
    element('rect', {x: left, y: top, width: right - left, height: bottom - top, fill: 'none'}, axes);
    for (const t of ticks(xAxis)) {
      const x = X(t.value);
      element('line', {x1: x, x2: x, y1: bottom, y2: bottom + 5}, axes);
      element('line', {x1: x, x2: x, y1: top, y2: bottom, stroke: '#000', 'stroke-opacity': 0.08}, axes);
      richText(svg, t.label, {x, y: bottom + 18, 'text-anchor': 'middle', 'font-size': 11});
    }
    for (const t of ticks(yAxis)) {
      const y = Y(t.value);
      element('line', {x1: left - 5, x2: left, y1: y, y2: y}, axes);
      element('line', {x1: left, x2: right, y1: y, y2: y, stroke: '#000', 'stroke-opacity': 0.08}, axes);
      richText(svg, t.label, {x: left - 8, y: y + 4, 'text-anchor': 'end', 'font-size': 11});
    }
    richText(svg, xAxis.label, {x: (left + right) / 2, y: height - 8, 'text-anchor': 'middle', 'font-size': 12});
    richText(svg, yAxis.label, {x: 0, y: 0, 'text-anchor': 'middle', 'font-size': 12,
                                transform: `translate(16 ${(top + bottom) / 2}) rotate(-90)`});

    if (legendWidth) {
      const entries = figure.stacked ? figure.series.slice().reverse() : figure.series;
      const line = Math.min(18, (bottom - top) / Math.max(entries.length, 1));
      entries.forEach((s, k) => {
        const y = top + 6 + k * line;
        element('rect', {x: right + 12, y: y - 4, width: 14, height: 9, fill: s.color}, svg);
        richText(svg, s.name, {x: right + 32, y: y + 4, 'font-size': Math.min(11, line * 0.7)});
      });
    }
    return svg;
  }

  return {chart, richText, html, formula, PALETTE};
})();
