// The page's side of the layer (Dom.h). Plain ES5: Emscripten's optimizer
// takes it as it is.
mergeInto(LibraryManager.library, {
  $Dom: {
    // Elements by the numbers the C++ side knows them by; 0 is none.
    elements: [null],
    // The form whose window takes Tab and Shift+Tab.
    active: null,
    wake: null,
    closed: false,
    // Each system colour as last read, till the scheme changes.
    colors: null,
    snapping: false,
    // The tab's title and icon wait until the window's first frame is on the
    // screen: changed while the page draws it, the browser redraws its tab at
    // the same time, and on two cores the window comes about 25 ms later.
    title: null,
    onScreen: false,
    waitingForScreen: false,

    add: function (element) {
      if (Dom.elements.length === 1) document.addEventListener('keydown', Dom.tab);
      Dom.elements.push(element);
      return Dom.elements.length - 1;
    },

    // Tab and Shift+Tab go round the window's controls and never leave it.
    tab: function (event) {
      var frame = Dom.active;
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey || !frame) return;
      var order = frame.order;
      if (!order.length) return;
      event.preventDefault();
      var step = event.shiftKey ? order.length - 1 : 1;
      var at = order.indexOf(document.activeElement);
      var next = at < 0 ? (event.shiftKey ? order.length - 1 : 0) : (at + step) % order.length;
      Dom.focus(order[next]);
    },

    // Without preventScroll the browser would scroll the page to the control.
    focus: function (element) {
      element.focus({ preventScroll: true });
    },

    font: function (family, size) {
      return size + 'px "' + UTF8ToString(family) + '", sans-serif';
    },

    context: function (canvas) {
      var node = Dom.elements[canvas];
      return node.context || (node.context = node.getContext('2d'));
    },

    setTitle: function (text) {
      Dom.title = text;
      if (Dom.onScreen) document.title = text;
    },

    showTab: function () {
      Dom.onScreen = true;
      if (Dom.title !== null) document.title = Dom.title;
      var icon = document.querySelector('link[rel=icon]');
      if (icon) icon.href = 'axes.svg';
    },

    // A page out of sight draws no frames: there the tab shows at once.
    showTabOnceOnScreen: function () {
      if (Dom.waitingForScreen) return;
      Dom.waitingForScreen = true;
      var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
      if (document.visibilityState !== 'visible' || !types || types.indexOf('paint') < 0) {
        Dom.showTab();
        return;
      }
      var observer = new PerformanceObserver(function () {
        observer.disconnect();
        Dom.showTab();
      });
      observer.observe({ type: 'paint', buffered: true });
    },

    // Where a canvas falls between device pixels (a frame at 858 CSS pixels
    // is at 1072.5 at 125 %), the browser would resample its raster and blur
    // every line: each canvas is moved the fraction of a device pixel that
    // puts its raster on the device's grid.
    snap: function () {
      var ratio = window.devicePixelRatio || 1;
      var canvases = document.querySelectorAll('.form canvas');
      for (var i = 0; i < canvases.length; ++i) {
        var canvas = canvases[i];
        canvas.style.transform = '';
        var place = canvas.getBoundingClientRect();
        var dx = (Math.round(place.left * ratio) - place.left * ratio) / ratio;
        var dy = (Math.round(place.top * ratio) - place.top * ratio) / ratio;
        if (dx || dy) canvas.style.transform = 'translate(' + dx + 'px, ' + dy + 'px)';
      }
    }
  },

  dom_make_form__deps: ['$Dom'],
  dom_make_form: function (peer) {
    var frame = document.createElement('div');
    frame.className = 'form';
    frame.setAttribute('role', 'dialog');
    frame.hidden = true;
    var caption = document.createElement('div');
    caption.className = 'caption';
    var title = document.createElement('span');
    var close = document.createElement('button');
    close.className = 'close';
    close.setAttribute('aria-label', 'Close');
    close.tabIndex = -1;
    close.textContent = '\u00d7';
    close.addEventListener('click', function () { _axes_close_requested(peer); });
    caption.appendChild(title);
    caption.appendChild(close);
    var client = document.createElement('div');
    client.className = 'client';
    frame.appendChild(caption);
    frame.appendChild(client);
    frame.caption = caption;
    frame.captionText = title;
    frame.client = client;
    frame.order = [];
    document.body.appendChild(frame);
    return Dom.add(frame);
  },

  dom_make_button__deps: ['$Dom'],
  dom_make_button: function (peer) {
    var button = document.createElement('button');
    button.type = 'button';
    button.addEventListener('click', function () { _axes_clicked(peer); });
    return Dom.add(button);
  },

  dom_make_canvas__deps: ['$Dom'],
  dom_make_canvas: function (peer) {
    var canvas = document.createElement('canvas');
    canvas.setAttribute('role', 'img');
    return Dom.add(canvas);
  },

  dom_remove__deps: ['$Dom'],
  dom_remove: function (element) {
    var node = Dom.elements[element];
    if (node.parentNode) node.parentNode.removeChild(node);
    if (node.describedBy) node.describedBy.remove();
    if (Dom.active === node) Dom.active = null;
    Dom.elements[element] = null;
  },

  dom_set_parent__deps: ['$Dom'],
  dom_set_parent: function (element, parent) {
    var node = Dom.elements[element];
    var description = node.describedBy;
    if (parent) {
      Dom.elements[parent].client.appendChild(node);
      if (description) Dom.elements[parent].client.appendChild(description);
    } else {
      if (node.parentNode) node.parentNode.removeChild(node);
      if (description) description.remove();
    }
  },

  dom_set_bounds__deps: ['$Dom'],
  dom_set_bounds: function (element, left, top, width, height) {
    var node = Dom.elements[element];
    node.style.left = left + 'px';
    node.style.top = top + 'px';
    node.style.width = width + 'px';
    node.style.height = height + 'px';
    // A canvas's raster has the screen's resolution from the start; once it
    // has been drawn on it keeps its size.
    if (node.getContext && !node.drawn) {
      var ratio = window.devicePixelRatio || 1;
      node.width = Math.round(width * ratio);
      node.height = Math.round(height * ratio);
    }
  },

  dom_set_frame__deps: ['$Dom', 'dom_set_bounds'],
  dom_set_frame: function (form, left, top, width, height, border, caption, clientHeight) {
    _dom_set_bounds(form, left, top, width, height);
    var frame = Dom.elements[form];
    frame.style.borderWidth = border + 'px';
    frame.caption.style.height = caption + 'px';
    frame.client.style.height = clientHeight + 'px';
  },

  dom_set_text__deps: ['$Dom'],
  dom_set_text: function (element, text) {
    var node = Dom.elements[element];
    text = UTF8ToString(text);
    if (node.captionText) {
      node.captionText.textContent = text;
      node.setAttribute('aria-label', text);
      Dom.setTitle(text);
    } else {
      node.textContent = text;
      // The program's captions in Cyrillic are Russian; the page around them
      // is English, and a screen reader picks its voice by this.
      if (/[\u0400-\u04ff]/.test(text)) node.lang = 'ru';
      else node.removeAttribute('lang');
    }
  },

  dom_set_accessible_name__deps: ['$Dom'],
  dom_set_accessible_name: function (element, name) {
    name = UTF8ToString(name);
    if (name) Dom.elements[element].setAttribute('aria-label', name);
  },

  // In an element of its own that the control points to: every engine passes
  // that on to screen readers, where WebKitGTK drops aria-description.
  dom_set_accessible_description__deps: ['$Dom'],
  dom_set_accessible_description: function (element, description) {
    description = UTF8ToString(description);
    var node = Dom.elements[element];
    var text = node.describedBy;
    if (!description && !text) return;
    if (!text) {
      text = node.describedBy = document.createElement('span');
      text.id = 'description-' + element;
      text.hidden = true;
      node.setAttribute('aria-describedby', text.id);
      if (node.parentNode) node.parentNode.appendChild(text);
    }
    text.textContent = description;
  },

  dom_set_client_style__deps: ['$Dom'],
  dom_set_client_style: function (form, property, value) {
    Dom.elements[form].client.style.setProperty(UTF8ToString(property), UTF8ToString(value));
  },

  dom_viewport_width: function () {
    return document.documentElement.clientWidth;
  },

  dom_viewport_height: function () {
    return document.documentElement.clientHeight;
  },

  dom_show__deps: ['$Dom'],
  dom_show: function (form, left, top) {
    var frame = Dom.elements[form];
    frame.style.left = left + 'px';
    frame.style.top = top + 'px';
    frame.hidden = false;
    Dom.active = frame;
    // What the page says when the program has ended, it says in the window's place.
    var status = document.getElementById('status');
    if (status) {
      status.style.left = left + 'px';
      status.style.top = top + 'px';
    }
    // Zoom and moving to another screen change the ratio, and resize the page.
    if (!Dom.snapping) {
      Dom.snapping = true;
      window.addEventListener('resize', Dom.snap);
    }
    Dom.snap();
    Dom.showTabOnceOnScreen();
  },

  dom_hide__deps: ['$Dom'],
  dom_hide: function (form) {
    var frame = Dom.elements[form];
    frame.hidden = true;
    if (Dom.active === frame) Dom.active = null;
  },

  dom_set_tab_order__deps: ['$Dom'],
  dom_set_tab_order: function (form, elements, count) {
    var frame = Dom.elements[form];
    var children = frame.client.children;
    for (var i = 0; i < children.length; ++i) {
      if (children[i].tabIndex >= 0) children[i].tabIndex = -1;
    }
    frame.order = [];
    for (var j = 0; j < count; ++j) {
      var node = Dom.elements[HEAP32[(elements >> 2) + j]];
      node.tabIndex = 0;
      frame.order.push(node);
    }
  },

  dom_focus__deps: ['$Dom'],
  dom_focus: function (element) {
    Dom.focus(Dom.elements[element]);
  },

  dom_wait_until_closed__deps: ['$Dom', '$Asyncify'],
  dom_wait_until_closed: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (Dom.closed) {
        Dom.closed = false;
        wakeUp();
      } else {
        Dom.wake = wakeUp;
      }
    });
  },

  dom_end_run__deps: ['$Dom'],
  dom_end_run: function () {
    var wakeUp = Dom.wake;
    Dom.wake = null;
    Dom.closed = !wakeUp;
    // The program's code that closed the form is still running: it goes on
    // waiting for the close once that has returned to the page.
    if (wakeUp) Promise.resolve().then(function () { wakeUp(); });
  },

  // Read once per scheme: a probe put in, read and taken out again, so that
  // the page keeps no element of its own beside the window.
  dom_system_color__deps: ['$Dom'],
  dom_system_color: function (name) {
    var key = UTF8ToString(name);
    if (!Dom.colors) {
      Dom.colors = {};
      ['(prefers-color-scheme: dark)', '(forced-colors: active)'].forEach(function (query) {
        matchMedia(query).addEventListener('change', function () { Dom.colors = {}; });
      });
    }
    if (!(key in Dom.colors)) {
      var probe = document.createElement('i');
      probe.hidden = true;
      probe.style.color = key;
      document.body.appendChild(probe);
      var rgb = getComputedStyle(probe).color.match(/[\d.]+/g);
      probe.remove();
      Dom.colors[key] = (Math.round(rgb[0]) << 16) | (Math.round(rgb[1]) << 8) | Math.round(rgb[2]);
    }
    return Dom.colors[key];
  },

  dom_pixel_ratio: function () {
    return window.devicePixelRatio || 1;
  },

  dom_canvas_size__deps: ['$Dom'],
  dom_canvas_size: function (canvas, width, height) {
    var node = Dom.elements[canvas];
    node.drawn = true;
    node.width = width;
    node.height = height;
  },

  // One path for many rectangles: the canvas gets one operation, not one per rectangle.
  dom_fill_rects__deps: ['$Dom'],
  dom_fill_rects: function (canvas, rects, count, color) {
    var context = Dom.context(canvas);
    context.fillStyle = UTF8ToString(color);
    context.beginPath();
    for (var at = rects >> 2, end = at + 4 * count; at < end; at += 4)
      context.rect(HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
    context.fill();
  },

  dom_fill_text__deps: ['$Dom'],
  dom_fill_text: function (canvas, x, baseline, text, family, size, color) {
    var context = Dom.context(canvas);
    context.font = Dom.font(family, size);
    context.fillStyle = UTF8ToString(color);
    context.fillText(UTF8ToString(text), x, baseline);
  },

  // Measured on the canvas it is drawn on, in the font it is drawn in: the
  // page's first measurement then sets up no other canvas and no other font.
  dom_measure_text__deps: ['$Dom'],
  dom_measure_text: function (canvas, text, family, size, metrics) {
    var context = Dom.context(canvas);
    context.font = Dom.font(family, size);
    var measured = context.measureText(UTF8ToString(text));
    HEAPF64[metrics >> 3] = measured.width;
    HEAPF64[(metrics >> 3) + 1] = measured.fontBoundingBoxAscent;
    HEAPF64[(metrics >> 3) + 2] = measured.fontBoundingBoxDescent;
  }
});
