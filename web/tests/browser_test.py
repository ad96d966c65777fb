#!/usr/bin/env python3
"""The web page in headless Chromium, held against the torvelan command.

Serves the page's directory on a loopback port and opens it with links:
the page's #results table and its CSV download must hold the command's
columns, point values, statuses and iteration counts as the command writes
them, and every number the command's up to NUMBER_TOLERANCE (relative);
bad links show a message and no table; a 100-point sweep shows progress and
stops when cancelled; a cross-section file chosen in the file input gives
the swarm table of `torvelan swarm`. Chromium resolves no host but the
loopback one, and the page must load nothing from another origin.

The numbers differ from the command's in the last digits because the C
library of the browser build computes exp, log, pow and expm1 with other
roundings than the native one, which on processors with FMA takes fused
forms (with those switched off, glibc's exp, log and pow give emscripten's
bits). A last-bit difference in an exponential moves the converged EEDF a
little, and the tails most. A number agrees with the command's when
|a - b| <= NUMBER_TOLERANCE * max(|a|, |b|) + FLOOR of its column: the
energy-branching coefficients are fractions of a whole that add up to 1,
and alpha/N and eta/N below 1e-30 m^2 (ten decades below any cross-section)
are the round-off of an EEDF tail. The three-body attachment comes from the
electrons below about 0.1 eV, which from 100 Td up are the low end of the
EEDF on the grid's finest cells, where the log-slopes of nearly equal
neighbours lose digits: 1e-28 m^2, a millionth of eta/N there. The power
balance residual is a difference of nearly equal powers over the field's:
its floor is the tolerance itself. The swarm's default physics is held
within SWARM_TOLERANCE (below). The test prints how many numbers are the
command's text exactly and the largest relative difference.
"""
import argparse
import csv
import functools
import http.server
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

# How far a number of the page may lie from the command's (see above).
NUMBER_TOLERANCE = 1e-9
# The same for the swarm's default physics, whose iteration (Anderson mixing
# of long steps, on a grid fitted to the point) stops once a step changes the
# EEDF by less than its tolerance: a last bit elsewhere changes the path and
# so where it stops, by up to about 1e-7 at 1000 Td, not the fixed point.
SWARM_TOLERANCE = 1e-6
FLOORS = {"alpha_": 1e-10, "townsend_alpha_N": 1e-30, "attachment_eta_N": 1e-30, "three_body_attachment_N": 1e-28}


def floor_of(column, tolerance):
    if column == "power_balance_residual":
        return tolerance  # a difference over the field's power: the tolerance of the powers
    return next((floor for start, floor in FLOORS.items() if column.startswith(start)), 0.0)
HERE = Path(__file__).resolve().parent
AIR_AND_AMMONIA = {"en": "1,10,100,1000", "tgas": "300", "pressure": "101325",
                   "mixture": ["air", "N2=0.75,O2=0.2,NH3=0.05"]}

failures = []
passes = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what, flush=True)
    (passes if condition else failures).append(what)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(directory):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(download_dir, profile_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile_dir}", "--window-size=1280,1000",
                 # Offline: no host resolves but the loopback one.
                 "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"download.default_directory": str(download_dir),
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(60)
    return driver


def link(base, query):
    return base + "?" + urllib.parse.urlencode(query, doseq=True, safe=":,=")


def command_csv(torvelan, subcommand, query, extra=()):
    args = [torvelan, subcommand, "--en", query["en"], "--tgas", query["tgas"], "-q", *extra]
    if "pressure" in query:
        args += ["--pressure", query["pressure"]]
    for mixture in query["mixture"]:
        args += ["--mixture", mixture]
    return subprocess.run(args, check=False, capture_output=True, text=True).stdout


def page_table(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#results tr'))"
        ".map(tr => Array.from(tr.cells).map(c => c.textContent));")


def wait_for_results(driver, seconds=90):
    WebDriverWait(driver, seconds).until(
        lambda d: d.find_elements(By.ID, "results") or d.find_element(By.ID, "error").is_displayed())
    return driver.find_elements(By.ID, "results")


def compare_tables(page_rows, command_rows, what, tolerance=NUMBER_TOLERANCE):
    """Same header, same texts outside the numbers, numbers within the tolerance."""
    if page_rows[:1] != command_rows[:1] or len(page_rows) != len(command_rows):
        check(False, f"{what}: the header and the row count are the command's")
        return
    header = command_rows[0]
    exact_columns = header[:header.index("iterations") + 1]
    same = close = 0
    worst = 0.0
    problems = []
    for r, (got, want) in enumerate(zip(page_rows[1:], command_rows[1:]), start=1):
        for name, g, w in zip(header, got, want):
            if g == w:
                same += 1
            elif name in exact_columns or not g or not w:
                problems.append(f"row {r} {name}: {g!r} != {w!r}")
            else:
                a, b = float(g), float(w)
                difference = abs(a - b) / max(abs(a), abs(b))
                if abs(a - b) > floor_of(name, tolerance):
                    worst = max(worst, difference)
                if abs(a - b) <= tolerance * max(abs(a), abs(b)) + floor_of(name, tolerance):
                    close += 1
                else:
                    problems.append(f"row {r} {name}: {g} != {w} (relative {difference:.1e})")
    print(f"        {what}: {same} cells as the command's text, {close} within the tolerance, "
          f"largest relative difference above the floors {worst:.1e}")
    check(not problems, f"{what}: every cell is the command's" + ("" if not problems else ": " + "; ".join(problems[:40])))


def rows_of(text):
    return list(csv.reader(io.StringIO(text)))


def test_branching_table(driver, base, torvelan, download_dir):
    driver.get(link(base, AIR_AND_AMMONIA))
    check(bool(wait_for_results(driver)), "dry air at 1, 10, 100, 1000 Td and NH3/air: #results appears")
    expected = command_csv(torvelan, "table", AIR_AND_AMMONIA)
    page_rows = page_table(driver)
    compare_tables(page_rows, rows_of(expected), "#results against torvelan table")

    driver.find_element(By.ID, "csv-download").click()
    target = download_dir / "torvelan_table.csv"
    deadline = time.time() + 20
    while not target.exists() and time.time() < deadline:
        time.sleep(0.1)
    check(target.exists(), "the CSV download is saved")
    if target.exists():
        downloaded = target.read_text()
        compare_tables(rows_of(downloaded), rows_of(expected), "the CSV download against torvelan table")
        check(rows_of(downloaded) == page_rows, "the CSV holds the texts of #results")
        check(downloaded.count("\n") == expected.count("\n") and downloaded.endswith("\n"),
              "the CSV has the command's lines")


def test_bad_links(driver, base):
    cases = [({"en": "-5", "mixture": "air"}, "E/N: '-5' is negative"),
             ({"en": "100", "mixture": "N2=0.5,Xe=0.5"}, "unknown species 'Xe'"),
             ({"en": "1:10:0", "mixture": "air"}, "empty range")]
    for query, words in cases:
        driver.get(link(base, query))
        WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "error").is_displayed())
        message = driver.find_element(By.ID, "error").text
        check(words in message and not driver.find_elements(By.ID, "results"),
              f"{query}: the message names the fault ({message!r}) and no table is shown")


def test_repair_warning(driver, base, torvelan):
    query = {"en": "100", "tgas": "300", "pressure": "101325", "mixture": ["N2=0.7,O2=0.2"]}
    driver.get(link(base, query))
    wait_for_results(driver)
    shown = driver.find_element(By.ID, "warnings").text
    args = [torvelan, "table", "--en", "100", "--mixture", "N2=0.7,O2=0.2"]  # not -q: it silences warnings
    said = subprocess.run(args, check=False, capture_output=True, text=True).stderr
    words = said.split("): ", 1)[-1].strip()
    check(bool(words) and shown == f"Warning, point 1: {words}",
          f"the renormalisation is shown as the command words it ({shown!r})")


def test_progress_and_cancel(driver, base):
    driver.get(link(base, {"en": "1:1000:100", "mixture": "air"}))
    # The sweep takes a few seconds: Cancel is pressed from inside the page
    # as soon as five points are shown, before a round trip could miss it.
    shown = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const timer = setInterval(() => {
          if (document.getElementById('progress').value < 5) return;
          clearInterval(timer);
          const text = document.getElementById('progress-text').textContent;
          document.getElementById('cancel').click();
          done(text);
        }, 5);""")
    check(" of 100 points" in shown, f"a 100-point sweep shows its progress ({shown!r})")
    WebDriverWait(driver, 30).until(lambda d: d.find_elements(By.ID, "results"))
    table = driver.find_element(By.ID, "results")
    rows = len(page_table(driver)) - 1
    check(table.get_attribute("data-complete") == "false" and 5 <= rows < 100
          and "Cancelled after" in driver.find_element(By.ID, "progress-text").text,
          f"Cancel stops the sweep ({rows} of 100 points)")


def test_swarm_upload(driver, base, torvelan):
    gas = HERE / "two_level_gas.dat"
    # The defaults, and physics flags in the link as the command takes them.
    for flags in ({}, {"superelastic": "none", "grid": "model", "extrapolate": "constant"}):
        query = {"mode": "swarm", "en": "1:1000:12", "tgas": "300", "mixture": ["G=1"], **flags}
        driver.get(link(base, query))
        WebDriverWait(driver, 30).until(lambda d: d.find_element(By.ID, "error").is_displayed())
        driver.find_element(By.ID, "cs-file").send_keys(str(gas))
        check(bool(wait_for_results(driver)), f"a swarm link {flags} computes once its file is chosen")
        options = [text for flag, value in flags.items() for text in (f"--{flag}", value)]
        expected = command_csv(torvelan, "swarm", query, ["--cs", str(gas), *options])
        compare_tables(page_table(driver), rows_of(expected), f"the swarm table {flags} against torvelan swarm",
                       SWARM_TOLERANCE if "grid" not in flags else NUMBER_TOLERANCE)
        shown = urllib.parse.parse_qs(urllib.parse.urlparse(driver.current_url).query)
        check(all(shown.get(flag) == [value] for flag, value in flags.items()),
              f"the link keeps the physics flags {flags} ({driver.current_url})")


def test_sweep_screenshot_and_speed(driver, base, torvelan, screenshot):
    query = {"en": "1:1000:30", "tgas": "300", "pressure": "101325", "mixture": ["N2=0.75,O2=0.2,NH3=0.05"]}
    driver.get(link(base, query))
    check(bool(wait_for_results(driver)), "a 30-point NH3/air sweep completes")
    resources = driver.execute_script("return performance.getEntriesByType('resource').map(e => e.name)")
    origin = base.rsplit("/", 1)[0]
    check(all(name.startswith(origin) for name in resources),
          f"nothing is loaded from another origin ({len(resources)} resources)")
    results = driver.find_element(By.ID, "results")
    page_ms = float(results.get_attribute("data-compute-ms")) / 30
    page_median_ms = float(results.get_attribute("data-median-ms"))
    compare_tables(page_table(driver), rows_of(command_csv(torvelan, "table", query)), "the 30-point sweep")

    # The native time per point: the sweep on one thread, less the start-up
    # (reading the cross sections) that a one-point run also pays.
    def native_seconds(en):
        best = math.inf
        for _ in range(3):
            start = time.perf_counter()
            command_csv(torvelan, "table", {**query, "en": en}, ["-j", "1"])
            best = min(best, time.perf_counter() - start)
        return best
    native_ms = (native_seconds(query["en"]) - native_seconds("1")) / 29 * 1000
    print(f"        compute time per point: {page_ms:.2f} ms in the page (median {page_median_ms:.2f} ms), "
          f"{native_ms:.2f} ms native, ratio {page_ms / native_ms:.2f}")

    height = driver.execute_script("return document.body.scrollHeight")
    driver.set_window_size(1280, min(height + 40, 4000))
    screenshot.parent.mkdir(parents=True, exist_ok=True)
    driver.save_screenshot(str(screenshot))
    check(screenshot.exists() and screenshot.stat().st_size > 20000, f"a screenshot of the sweep in {screenshot}")
    driver.set_window_size(1280, 1000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True, help="the directory of the built page")
    parser.add_argument("--torvelan", required=True, help="the torvelan command")
    parser.add_argument("--screenshot", default="build/web-test/sweep.png")
    args = parser.parse_args()
    start = time.time()
    page = Path(args.page).resolve()
    total = sum(f.stat().st_size for f in page.iterdir())
    check(total <= 3 * 1024 * 1024, f"the page is {total / 1024:.0f} KiB (at most 3 MiB)")

    server = serve(str(page))
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    scratch = Path(tempfile.mkdtemp(prefix="torvelan-web-"))
    driver = browser(scratch / "downloads", scratch / "profile")
    try:
        test_branching_table(driver, base, args.torvelan, scratch / "downloads")
        test_bad_links(driver, base)
        test_repair_warning(driver, base, args.torvelan)
        test_progress_and_cancel(driver, base)
        test_swarm_upload(driver, base, args.torvelan)
        test_sweep_screenshot_and_speed(driver, base, args.torvelan, Path(args.screenshot).resolve())
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"browser test: {time.time() - start:.1f} s")
    print(f"{len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
