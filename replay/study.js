// The study page's own script: per graph, the run-time distributions of
// its configurations against the walks and the seconds, the solution-quality
// distribution at the final walk and the signed-rank tests; then the table.
(function () {
  'use strict';
  const errors = [];
  window.addEventListener('error', function (event) {
    errors.push(String(event.message));
    document.body.dataset.errors = errors.join('\n');
  });
  const data = JSON.parse(document.getElementById('study-data').textContent);
  const colours = ['#d62728', '#1f4fd1', '#2e8b57', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2',
    '#17becf', '#7f7f7f', '#bcbd22'];

  function element(name, parent, text) {
    const e = document.createElement(name);
    if (text !== undefined) {
      e.textContent = text;
    }
    parent.appendChild(e);
    return e;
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

  let charts = 0;
  function chart(parent, title, xTitle, logarithmic, lines) {
    element('h3', parent, title);
    const box = element('div', parent);
    box.className = 'rtd';
    const canvas = element('canvas', box);
    canvas.dataset.lines = String(lines.length);
    canvas.dataset.final = lines.map(function (l) {
      return l.data.length > 0 ? String(+l.data[l.data.length - 1].y.toFixed(6)) : '0';
    }).join(',');
    new Chart(canvas, {
      type: 'line',
      data: {datasets: lines},
      options: {
        animation: false,
        parsing: false,
        maintainAspectRatio: false,
        scales: {
          x: {type: logarithmic ? 'logarithmic' : 'linear', min: logarithmic ? undefined : 0,
            title: {display: true, text: xTitle}},
          y: {min: 0, max: 100, title: {display: true, text: '% of the trials'}}
        }
      }
    });
    ++charts;
  }

  const graphs = document.getElementById('graphs');
  data.graphs.forEach(function (graph) {
    const section = element('section', graphs);
    element('h2', section, 'Graph: ' + graph.name);
    const line = function (config, k, points) {
      return {label: config.name, data: points, stepped: 'before', pointRadius: 0, borderWidth: 2,
        borderColor: colours[k % colours.length]};
    };
    chart(section, 'At the optimum by the walks', 'walks (log)', true,
      graph.configs.map(function (c, k) {
        return line(c, k, distribution(c.walks, c.trials, 0.5, c.walks_asked));
      }));
    chart(section, 'At the optimum by the seconds', 'seconds (log)', true,
      graph.configs.map(function (c, k) {
        const first = c.seconds.length > 0 ? c.seconds[0] / 2 : 1e-6;
        return line(c, k, distribution(c.seconds, c.trials, Math.max(first, 1e-9), null));
      }));
    chart(section, 'Within a gap of the optimum, at the final walk', 'gap above the optimum (%)',
      false, graph.configs.map(function (c, k) {
        return line(c, k, distribution(c.gaps, c.trials, 0, null));
      }));
    const f = graph.friedman;
    if (f && f.p !== null) {
      element('h3', section, 'Friedman\'s test of every configuration\'s final gaps, on the same seeds');
      element('p', section, '\u03c7\u00b2 = ' + f.statistic.toFixed(3) + ' with ' + f.df +
        ' degrees of freedom over ' + f.blocks + ' seeds, p = ' + f.p.toPrecision(3) +
        '; Nemenyi\'s critical difference of mean ranks ' + f.critical_difference.toFixed(3) +
        '. Mean ranks (1 the best): ' + f.order.map(function (c) {
          return graph.configs[c].name + ' ' + f.mean_ranks[c].toFixed(2);
        }).join(', ') + '.');
    }
    if (graph.tests.length > 0) {
      element('h3', section, 'Wilcoxon signed-rank tests of the final gaps, on the same seeds');
      const table = element('table', section);
      table.className = 'tests';
      const head = table.insertRow();
      ['first', 'second', 'pairs', 'nonzero', 'W+', 'z', 'p', 'p (Holm)'].forEach(function (h) {
        element('th', head, h);
      });
      graph.tests.forEach(function (t) {
        const row = table.insertRow();
        [t.a, t.b, t.pairs, t.nonzero, t.w, t.z === null ? (t.exact ? 'exact' : '-') : t.z.toFixed(3),
          t.p === null ? '-' : t.p.toPrecision(3),
          t.p_holm === null ? '-' : t.p_holm.toPrecision(3)].forEach(function (v) {
          row.insertCell().textContent = String(v);
        });
      });
    }
  });
  const table = document.getElementById('table');
  data.table.forEach(function (cells, i) {
    const row = table.insertRow();
    cells.forEach(function (c) {
      if (i === 0) {
        element('th', row, c);
      } else {
        row.insertCell().textContent = c;
      }
    });
  });
  document.body.dataset.charts = String(charts);
  document.body.dataset.ready = 'yes';
})();
