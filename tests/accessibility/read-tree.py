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
print("accessibility: names, values, relation and checked state as expected")
