// The study page's own script: the table first; one legend whose toggles
// show or hide a configuration in every chart; per graph the run-time
// distributions against the walks and the seconds, the solution-quality
// distribution, each epoch's recovery where the network changed, the
// critical-difference picture of Friedman's mean ranks, and the pairwise
// signed-rank tests as a matrix of Holm-adjusted p, collapsed.
(function () {
  'use strict';
  const errors = [];
  window.addEventListener('error', function (event) {
    errors.push(String(event.message));
    document.body.dataset.errors = errors.join('\n');
  });
  const data = JSON.parse(document.getElementById('study-data').textContent);
  // Twelve colours, solid and then dashed: 24 configurations told apart.
  const colours = ['#d62728', '#1f4fd1', '#2e8b57', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2',
    '#17becf', '#7f7f7f', '#bcbd22', '#000000', '#f0c000'];
  const dashes = [[], [7, 4]];
  const svgns = 'http://www.w3.org/2000/svg';

  function element(name, parent, text) {
    const e = document.createElement(name);
    if (text !== undefined) {
      e.textContent = text;
    }
    parent.appendChild(e);
    return e;
  }
  function shape(name, parent, attributes) {
    const e = document.createElementNS(svgns, name);
    Object.keys(attributes).forEach(function (a) {
      e.setAttribute(a, attributes[a]);
    });
    parent.appendChild(e);
    return e;
  }

  // One style per configuration's name, the same on every graph.
  const names = [];
  data.graphs.forEach(function (g) {
    g.configs.forEach(function (c) {
      if (names.indexOf(c.name) < 0) {
        names.push(c.name);
      }
    });
  });
  function style(name) {
    const k = names.indexOf(name);
    return {colour: colours[k % colours.length],
      dash: dashes[Math.floor(k / colours.length) % dashes.length]};
  }

  // The share of the trials (percent) at or below each value: a step line
  // from `start` that ends at `end` on the x axis.
  function distribution(values, trials, start, end) {
    const points = [{x: start, y: 0}];
    values.forEach(function (v, i) {
      points.push({x: v, y: 100 * (i + 1) / trials});
    });
    if (end !== null && (values.length === 0 || end > values[values.length - 1])) {
      points.push({x: end, y: 100 * values.length / trials});
    }
    return points;
  }

  // Lines that coincide take turns along their length, a dash each, so that
  // every one of them shows.
  function interleave(lines) {
    const groups = {};
    lines.forEach(function (l) {
      const key = JSON.stringify(l.data);
      (groups[key] = groups[key] || []).push(l);
    });
    Object.keys(groups).forEach(function (key) {
      const same = groups[key];
      if (same.length > 1) {
        same.forEach(function (l, j) {
          l.borderDash = [8, 8 * (same.length - 1)];
          l.borderDashOffset = -8 * j;
        });
      }
    });
    return lines;
  }

  const hidden = {};
  const charts = [];
  function chart(parent, title, xTitle, logarithmic, range, lines) {
    const box = element('div', parent);
    box.className = 'chart';
    element('h3', box, title);
    const inner = element('div', box);
    inner.className = 'rtd';
    const canvas = element('canvas', inner);
    canvas.dataset.lines = String(lines.length);
    canvas.dataset.final = lines.map(function (l) {
      return l.data.length > 0 ? String(+l.data[l.data.length - 1].y.toFixed(6)) : '0';
    }).join(',');
    const made = new Chart(canvas, {
      type: 'line',
      data: {datasets: interleave(lines)},
      options: {
        animation: false,
        parsing: false,
        maintainAspectRatio: false,
        plugins: {legend: {display: false}},
        scales: {
          // The room left of 0 carries no tick: no axis reads "-0.0".
          x: {type: logarithmic ? 'logarithmic' : 'linear', min: range.min, max: range.max,
            title: {display: true, text: xTitle},
            afterBuildTicks: function (axis) {
              axis.ticks = axis.ticks.filter(function (t) {
                return t.value >= 0;
              });
            }},
          y: {min: 0, max: 100, title: {display: true, text: '% of the trials'}}
        }
      }
    });
    charts.push(made);
    canvas.dataset.ticks = made.scales.x.ticks.map(function (t) {
      return String(t.label);
    }).join('|');
  }
  function line(name, points) {
    const s = style(name);
    return {label: name, data: points, stepped: 'before', pointRadius: 0, borderWidth: 2,
      borderColor: s.colour, borderDash: s.dash, hidden: !!hidden[name]};
  }

  // The legend: a toggle per configuration, for every chart at once.
  const legend = document.getElementById('legend');
  names.forEach(function (name) {
    const s = style(name);
    const button = element('button', legend);
    button.type = 'button';
    const sample = shape('svg', button, {width: 28, height: 10});
    shape('line', sample, {x1: 1, y1: 5, x2: 27, y2: 5, stroke: s.colour, 'stroke-width': 3,
      'stroke-dasharray': s.dash.join(' ')});
    element('span', button, name);
    button.addEventListener('click', function () {
      hidden[name] = !hidden[name];
      button.classList.toggle('off', hidden[name]);
      charts.forEach(function (c) {
        c.data.datasets.forEach(function (d) {
          d.hidden = !!hidden[d.label];
        });
        c.update('none');
      });
    });
  });

  // The table first, a line per cell, its headers wrapped so that it fits
  // the page; the epochs' columns, where the network changed, in a second
  // table beneath, beside the graph and the configuration.
  function fill(table, columns) {
    data.table.forEach(function (cells, i) {
      const row = table.insertRow();
      columns.forEach(function (k) {
        if (i === 0) {
          element('th', row, cells[k]);
        } else {
          row.insertCell().textContent = cells[k];
        }
      });
    });
  }
  const figures = 9;  // the graph, the configuration and the figures before the epochs
  const width = data.table.length > 0 ? data.table[0].length : 0;
  fill(document.getElementById('table'), Array.from({length: Math.min(width, figures)},
    function (_, k) {
      return k;
    }));
  if (width > figures) {
    const box = document.getElementById('table-box');
    element('h3', box, 'After each change');
    const epochs = element('table', box);
    epochs.id = 'epochs-table';
    fill(epochs, [0, 1].concat(Array.from({length: width - figures}, function (_, k) {
      return figures + k;
    })));
  }

  // The critical-difference picture: the mean ranks on an axis, the best on
  // the left, each configuration's name by its rank, and a bar under the
  // ones Nemenyi's difference does not tell apart.
  function difference_picture(parent, graph) {
    const f = graph.friedman;
    const k = graph.configs.length;
    const width = 1200;
    const left = 360;
    const right = width - 360;
    const x = function (rank) {
      return left + (right - left) * (rank - 1) / Math.max(1, k - 1);
    };
    const half = Math.ceil(k / 2);
    const height = 70 + 16 * half + 8 * f.groups.length;
    const svg = shape('svg', parent, {viewBox: '0 0 ' + width + ' ' + height, width: '100%',
      class: 'cd'});
    svg.dataset.groups = String(f.groups.length);
    shape('line', svg, {x1: left, y1: 40, x2: right, y2: 40, stroke: '#222'});
    for (let r = 1; r <= k; ++r) {
      shape('line', svg, {x1: x(r), y1: 35, x2: x(r), y2: 40, stroke: '#222'});
      const t = shape('text', svg, {x: x(r), y: 30, 'text-anchor': 'middle', 'font-size': 11});
      t.textContent = String(r);
    }
    // The critical difference itself, above the axis.
    shape('line', svg, {x1: x(1), y1: 12, x2: x(1 + f.critical_difference), y2: 12,
      stroke: '#222', 'stroke-width': 2});
    const cd = shape('text', svg, {x: x(1 + f.critical_difference) + 6, y: 16, 'font-size': 11});
    cd.textContent = 'CD ' + f.critical_difference.toFixed(2);
    const bottom = 50 + 8 * f.groups.length;
    f.order.forEach(function (c, place) {
      const rank = f.mean_ranks[c];
      const onLeft = place < half;
      const row = bottom + 16 * (onLeft ? place : k - 1 - place) + 12;
      const end = onLeft ? left - 10 : right + 10;
      const s = style(graph.configs[c].name);
      shape('polyline', svg, {points: x(rank) + ',40 ' + x(rank) + ',' + row + ' ' + end + ',' +
        row, fill: 'none', stroke: s.colour, 'stroke-width': 1.5});
      const t = shape('text', svg, {x: onLeft ? end - 4 : end + 4, y: row + 4, 'font-size': 12,
        'text-anchor': onLeft ? 'end' : 'start'});
      t.textContent = graph.configs[c].name + ' (' + rank.toFixed(2) + ')';
    });
    f.groups.forEach(function (g, j) {
      const first = f.mean_ranks[f.order[g[0]]];
      const last = f.mean_ranks[f.order[g[1]]];
      shape('line', svg, {x1: x(first) - 4, y1: 47 + 8 * j, x2: x(last) + 4, y2: 47 + 8 * j,
        stroke: '#222', 'stroke-width': 4});
    });
  }

  // The pairwise tests as a matrix of Holm-adjusted p, the full table behind it.
  function test_matrix(parent, graph) {
    const details = element('details', parent);
    element('summary', details, 'Pairwise Wilcoxon signed-rank tests of the final gaps ' +
      '(Holm-adjusted p; darker: smaller)');
    const index = {};
    graph.configs.forEach(function (c, k) {
      index[c.name] = k;
    });
    const p = graph.configs.map(function () {
      return graph.configs.map(function () {
        return null;
      });
    });
    graph.tests.forEach(function (t) {
      p[index[t.a]][index[t.b]] = t;
      p[index[t.b]][index[t.a]] = t;
    });
    const matrix = element('table', details);
    matrix.className = 'matrix';
    const head = matrix.insertRow();
    element('th', head, '');
    graph.configs.forEach(function (c, k) {
      const th = element('th', head, String(k + 1));
      th.title = c.name;
    });
    graph.configs.forEach(function (c, i) {
      const row = matrix.insertRow();
      element('th', row, (i + 1) + ' ' + c.name);
      graph.configs.forEach(function (d, j) {
        const cell = row.insertCell();
        const t = p[i][j];
        if (i === j || t === null || t.p_holm === null) {
          return;
        }
        cell.textContent = t.p_holm < 0.001 ? '<.001' : t.p_holm.toFixed(3);
        cell.title = c.name + ' vs ' + d.name + ': p = ' + t.p.toPrecision(3) +
          ', Holm ' + t.p_holm.toPrecision(3);
        cell.className = t.p_holm < 0.01 ? 'p1' : t.p_holm < 0.05 ? 'p5' : 'none';
      });
    });
    const all = element('details', details);
    element('summary', all, 'Every test');
    const list = element('table', all);
    list.className = 'tests';
    const top = list.insertRow();
    ['first', 'second', 'pairs', 'nonzero', 'W+', 'z', 'p', 'p (Holm)'].forEach(function (h) {
      element('th', top, h);
    });
    graph.tests.forEach(function (t) {
      const row = list.insertRow();
      [t.a, t.b, t.pairs, t.nonzero, t.w, t.z === null ? (t.exact ? 'exact' : '-') : t.z.toFixed(3),
        t.p === null ? '-' : t.p.toPrecision(3),
        t.p_holm === null ? '-' : t.p_holm.toPrecision(3)].forEach(function (v) {
        row.insertCell().textContent = String(v);
      });
    });
  }

  const graphs = document.getElementById('graphs');
  data.graphs.forEach(function (graph) {
    const section = element('section', graphs);
    const facts = [];
    if (graph.nodes !== null && graph.nodes !== undefined) {
      facts.push(graph.nodes + ' nodes', graph.edges + ' edges');
    }
    if (graph.optimum !== null && graph.optimum !== undefined) {
      facts.push('optimum ' + graph.optimum);
    } else if (graph.optima) {
      facts.push('optima ' + graph.optima[0] + ' to ' + graph.optima[1]);
    }
    element('h2', section, 'Graph: ' + graph.name + (facts.length > 0 ? ' (' + facts.join(', ') +
      ')' : ''));
    const row = element('div', section);
    row.className = 'charts';
    const walks_asked = Math.max.apply(null, graph.configs.map(function (c) {
      return c.walks_asked;
    }).concat([1]));
    chart(row, 'At the optimum by the walks', 'walks (log)', true, {min: 1, max: walks_asked},
      graph.configs.map(function (c) {
        return line(c.name, distribution(c.walks, c.trials, 1, c.walks_asked));
      }));
    const seconds = [].concat.apply([], graph.configs.map(function (c) {
      return c.seconds;
    })).filter(function (s) {
      return s > 0;
    });
    const low = seconds.length > 0 ? Math.min.apply(null, seconds) / 1.5 : 1e-3;
    const high = seconds.length > 0 ? Math.max.apply(null, seconds) * 1.5 : 1;
    chart(row, 'At the optimum by the seconds', 'seconds (log)', true, {min: low, max: high},
      graph.configs.map(function (c) {
        return line(c.name, distribution(c.seconds, c.trials, low, null));
      }));
    // A little room left of 0, so that a line of gaps all 0 shows beside the axis.
    const widest = Math.max.apply(null, [].concat.apply([0], graph.configs.map(function (c) {
      return c.gaps;
    })));
    chart(row, 'Within a gap of the optimum, at the final walk', 'gap above the optimum (%)',
      false, {min: -Math.max(0.02, widest / 40), max: widest > 0 ? undefined : 1},
      graph.configs.map(function (c) {
        return line(c.name, distribution(c.gaps, c.trials, 0, null));
      }));
    const epochs = Math.max.apply(null, graph.configs.map(function (c) {
      return c.recovered.length;
    }).concat([0]));
    if (epochs > 0) {
      const changes = element('div', section);
      changes.className = 'charts';
      for (let e = 0; e < epochs; ++e) {
        chart(changes, 'Recovered after change ' + (e + 1), 'walks since the change (log)', true,
          {min: 1}, graph.configs.filter(function (c) {
            return e < c.recovered.length;
          }).map(function (c) {
            return line(c.name, distribution(c.recovered[e].map(function (w) {
              return Math.max(1, w);
            }), c.epoch_trials[e], 1, null));
          }));
      }
    }
    const f = graph.friedman;
    if (f && f.p !== null && f.statistic === 0) {
      // No seed tells the configurations apart: no statistic and no picture.
      element('h3', section, 'Friedman\'s test and the critical difference of the mean ranks');
      element('p', section, 'The configurations rank alike on every one of the ' + f.blocks +
        ' seeds: there is nothing to test.');
    } else if (f && f.p !== null) {
      element('h3', section, 'Friedman\'s test and the critical difference of the mean ranks');
      const how = f.p_kind === 'exact' ? 'exact: every arrangement of the ranks counted'
        : f.p_kind === 'permutation' ? 'by ' + f.draws + ' permutations of the ranks'
          : 'chi-squared\'s approximation, at ' + f.blocks + ' seeds';
      element('p', section, '\u03c7\u00b2 = ' + f.statistic.toFixed(3) + ' with ' + f.df +
        (f.df === 1 ? ' degree' : ' degrees') + ' of freedom over ' + f.blocks +
        ' seeds, p = ' + f.p.toPrecision(3) + ' (' + how + '); Nemenyi\'s critical difference ' +
        f.critical_difference.toFixed(3) + ': the configurations a bar joins are not told apart.');
      difference_picture(section, graph);
    }
    if (graph.tests.length > 0) {
      test_matrix(section, graph);
    }
  });
  document.body.dataset.charts = String(charts.length);
  // Whether the headings nest: no level skipped, and each level's text
  // smaller than the one above it.
  let nested = true;
  let level = 0;
  const sizes = {};
  document.querySelectorAll('h1, h2, h3, h4').forEach(function (h) {
    const l = Number(h.tagName[1]);
    nested = nested && l <= level + 1;
    level = l;
    sizes[l] = parseFloat(getComputedStyle(h).fontSize);
  });
  for (let l = 2; sizes[l] !== undefined; ++l) {
    nested = nested && sizes[l] < sizes[l - 1];
  }
  document.body.dataset.headings = nested ? 'nested' : 'not nested';
  // Whether the table fits the window, with no scrolling sideways.
  const box = document.getElementById('table-box');
  document.body.dataset.tableFits = String(box.scrollWidth <= box.clientWidth);
  // The page's height before its collapsed parts, as a 1400-pixel window lays it out.
  document.body.dataset.height = String(document.documentElement.scrollHeight);
  document.body.dataset.ready = 'yes';
})();
