#!/usr/bin/env python3
"""Checks a PDF of the individual sheets against the page of kolvane-plan --sheets: every card's words
(the worker's name, each stretch's times and what the worker does, the figures) on one sheet of the
PDF, so that each card is there and whole. With --no-heading the cards' heading lines are not looked
for (a print carries its own date of printing).
    usage: cards_check.py [--no-heading] CARDS.html CARDS.pdf"""
import re
import subprocess
import sys

args = sys.argv[1:]
heading_wanted = "--no-heading" not in args
html, pdf = [a for a in args if a != "--no-heading"]
page = open(html, encoding="utf-8").read()
text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
# Cards side by side interleave in the text's order: a card is whole where one sheet holds all its words.
sheets = [set(sheet.split()) for sheet in text.split("\f")]
cards = re.findall(r'<div class="card"><h2>(.*?)</h2><p>(.*?)</p><table>(.*?)</table><p class="figures">(.*?)</p>',
                   page)
unescape = lambda t: t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&")
failed = [] if cards else ["no card in the page"]
for name, heading, rows, figures in cards:
    texts = [name] + ([heading] if heading_wanted else []) + re.findall(r"<td[^>]*>(.*?)</td>", rows) + [figures]
    words = unescape(" ".join(texts)).split()
    if not any(all(word in sheet for word in words) for sheet in sheets):
        missing = [w for w in words if not any(w in sheet for sheet in sheets)]
        failed.append(f"the card of {unescape(name)!r} is not whole on one sheet (missing anywhere: {missing})")
for line in failed:
    print(f"cards: {line}", file=sys.stderr)
print(f"cards: {len(cards)} cards checked on {len([s for s in sheets if s])} sheets")
sys.exit(1 if failed else 0)
