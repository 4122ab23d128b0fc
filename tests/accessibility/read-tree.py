#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running program through AT-SPI, as a screen reader would, and
checks the names, roles, values, relations and states it finds there; presses
"Mémorise 3" through its accessible action. Exits 1 on the first mismatch."""
import sys
import time

import pyatspi


def fail(message):
    print("accessibility: " + message, file=sys.stderr)
    sys.exit(1)


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Palvo":
                return app
        time.sleep(0.1)
    fail("the program does not show on the accessibility bus")


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        yield child
        yield from descendants(child)


def one(nodes, role, name):
    found = [n for n in nodes if n.getRoleName() == role and n.name == name]
    if len(found) != 1:
        fail("%d %s named %r, not one" % (len(found), role, name))
    return found[0]


def has(node, state):
    return node.getState().contains(state)


app = find_application()
frame = one([app.getChildAtIndex(i) for i in range(app.childCount)], "frame", "Palvos")
nodes = list(descendants(frame))
one(nodes, "panel", "Réglages")

# The frequency box: named, described with its unit, labelled by "Freq.".
box = [n for n in nodes if n.name == "Fréquence" and n.getRoleName() != "text"]
if len(box) != 1:
    fail("no single frequency box")
box = box[0]
if "Hz" not in box.description or "20" not in box.description:
    fail("frequency box description %r" % box.description)
labels = [r.getTarget(0).name for r in box.getRelationSet()
          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
if labels != ["Freq."]:
    fail("frequency box labelled by %r" % labels)
one(nodes, "text", "Fréquence")
one(nodes, "push button", "Plus")
one(nodes, "push button", "Moins")

# Sliders tell their amplitude, 0 to 2.
expected = {"Amplitude Sin(F)": 2.0, "Amplitude Sin(3 x F)": 0.6, "Amplitude Cos(8 x F)": 0.0}
for name, amplitude in expected.items():
    value = one(nodes, "slider", name).queryValue()
    if abs(value.currentValue - amplitude) > 1e-9 or value.maximumValue != 2.0:
        fail("%s: value %g of %g" % (name, value.currentValue, value.maximumValue))

# Memory buttons: named; a save button goes checked when pressed.
for i in range(10):
    one(nodes, "push button", "Mémorise %d" % i)
    one(nodes, "push button", "Retrouve %d" % i)
save = one(nodes, "push button", "Mémorise 3")
if has(save, pyatspi.STATE_CHECKED):
    fail("Mémorise 3 checked before any press")
actions = save.queryAction()
press = [k for k in range(actions.nActions) if actions.getName(k).lower() == "press"]
if not press:
    fail("Mémorise 3 has no press action")
actions.doAction(press[0])
for _ in range(50):
    if has(save, pyatspi.STATE_CHECKED):
        break
    time.sleep(0.1)
else:
    fail("Mémorise 3 not checked after its press")


def wait_for(what, check):
    for _ in range(50):
        if check():
            return
        time.sleep(0.1)
    fail(what)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        fail("%s %r has no text" % (node.getRoleName(), node.name))
    return text.getText(0, -1)


def press(node):
    actions = node.queryAction()
    if actions.nActions < 1:
        fail("%r has no action" % node.name)
    actions.doAction(0)


def window_named(name):
    for _ in range(50):
        found = [app.getChildAtIndex(i) for i in range(app.childCount)]
        found = [w for w in found if w is not None and w.name == name]
        if found:
            return found[0]
        time.sleep(0.1)
    fail("no window %r" % name)


# The frequency box is a spin button whose value, minimum and maximum are numbers.
spin = one(nodes, "spin button", "Fréquence")
value = spin.queryValue()
if (value.currentValue, value.minimumValue, value.maximumValue) != (440, 20, 20000):
    fail("frequency box value %g of %g..%g"
         % (value.currentValue, value.minimumValue, value.maximumValue))

# The drawing area says what it shows.
drawing = one(nodes, "image", "Dessin de l'onde")
expected = "Deux périodes de l'onde à 440 Hz ; crête à 0,24 de la pleine échelle"
if drawing.description != expected:
    fail("drawing described %r" % drawing.description)

# The values and the spectrum are windows, opened from the menus.
press(one(nodes, "menu item", "Valeurs des amplitudes…"))
press(one(nodes, "menu item", "Spectre"))
values = window_named("Valeurs des amplitudes")
spectrum = window_named("Spectre des harmoniques")
for window in (values, spectrum):
    if window.getRoleName() not in ("frame", "dialog"):
        fail("%r is a %s" % (window.name, window.getRoleName()))

# Its cells read as their names and their values (1 320 with a narrow space).
cells = list(descendants(values))
for name, shown in (("Fréquence 3F", "1\u202f320 Hz"), ("Amplitude F", "2,00"),
                    ("Amplitude 7F", "0,42"), ("Phase F", "0,0°"), ("Phase 2F", "\u2014")):
    cell = one(cells, "label", name)
    if text_of(cell) != shown:
        fail("%s reads %r" % (name, text_of(cell)))

# Eight bars, each with its harmonic, frequency, amplitude and phase.
bars = [spectrum.getChildAtIndex(i) for i in range(spectrum.childCount)]
names = [b.name for b in bars]
if names != ["Harmonique F"] + ["Harmonique %dF" % n for n in range(2, 9)]:
    fail("spectrum bars %r" % names)
if bars[0].description != "440 Hz, amplitude 2,00, phase 0°":
    fail("F bar described %r" % bars[0].description)
if bars[1].description != "880 Hz, amplitude 0,00, sans phase":
    fail("2F bar described %r" % bars[1].description)

# At 3000 Hz 8F folds back: the sliders a user tabs to say so, as the bar does.
value.currentValue = 3000
fold = "8F = 24 000 Hz, au-delà de 22 050 Hz : repliement"
sin8 = one(nodes, "slider", "Amplitude Sin(8 x F)")
wait_for("Sin(8 x F) not told of the folding: %r" % sin8.description,
         lambda: sin8.description.endswith("\n" + fold))
if "repliement" in one(nodes, "slider", "Amplitude Sin(7 x F)").description:
    fail("Sin(7 x F) told of a folding at 21 000 Hz")
wait_for("8F bar described %r" % bars[7].description, lambda: fold in bars[7].description)

# Every cosine at 2 over the start sines: a peak of 16,10, twice full scale.
for n in ["F"] + ["%d x F" % n for n in range(2, 9)]:
    one(nodes, "slider", "Amplitude Cos(%s)" % n).queryValue().currentValue = 2.0
expected = "à 3\u202f000 Hz ; crête à 2,01 de la pleine échelle ; saturation"
wait_for("drawing described %r" % drawing.description,
         lambda: drawing.description.endswith(expected))

print("accessibility: names, roles, values, relation, descriptions and checked state as expected")
