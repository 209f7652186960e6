#!/usr/bin/env python3
"""Checks a PDF of the day chart against the page of kolvane-plan --chart: every worker's figures, as
the page gives them, whole in the PDF's text, as often as workers have them. A figures text may wrap
between its parts, so both are compared with their whitespace removed, the PDF's text in the order it
was drawn.
    usage: figures_check.py CHART.html CHART.pdf"""
import collections
import html as markup
import re
import subprocess
import sys

page_path, pdf = sys.argv[1:]
page = open(page_path, encoding="utf-8").read()
text = subprocess.run(["pdftotext", "-raw", pdf, "-"], capture_output=True, text=True, check=True).stdout
drawn = re.sub(r"\s+", "", text)
squeezed = lambda cell: re.sub(r"\s+", "", markup.unescape(re.sub(r"<[^>]*>", "", cell)))
# Each worker once, though a page of several sheets repeats the rows.
rows = re.findall(r'<tr><th class="name">(.*?)</th>.*?<td class="figures">(.*?)</td></tr>', page)
by_worker = {name: squeezed(cell) for name, cell in rows if squeezed(cell)}
wanted = collections.Counter(by_worker.values())
failed = [] if wanted else ["no figures in the page"]
for figures, workers in wanted.items():
    found = drawn.count(figures)
    if found < workers:
        failed.append(f"whole {found} times in the print, {workers} workers have it: {figures}")
for line in failed:
    print(f"figures: {line}", file=sys.stderr)
print(f"figures: {len(by_worker)} workers' figures checked")
sys.exit(1 if failed else 0)
