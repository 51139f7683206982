#!/usr/bin/env python3
"""A small stand-in for the maker's portal and for a control-panel server, for the demo.

  demo_portal.py --root DIR [--port 8765] [--kp-port 8766] [--rate MIB_PER_S]
                [--installer-version V] [--ready FILE] [--announce]

Prepares DIR (sample setups, their ZIP packages, a registry file with what is "already
installed") and then serves, on 127.0.0.1:
  portal          GET /musteri/kobreliainterface/installerprg.php          program list
                  GET /musteri/kobreliainterface/versiyonkontrol.php?prg=all version list
                  GET /paket/<file>.zip                                    packages
  control panel   GET /<SETUP>                                             raw setup files
Only the Python standard library and the `zip` command are used.
"""

import argparse
import http.server
import os
import random
import shutil
import signal
import socketserver
import subprocess
import sys
import threading
import time
import urllib.parse

PROGRAM_LIST_PATH = "/musteri/kobreliainterface/installerprg.php"
VERSION_LIST_PATH = "/musteri/kobreliainterface/versiyonkontrol.php"
UNINSTALL_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
LIST_ENCODING = "cp1254"  # the portal answers in the Turkish Windows code page

# The sample suite. "installed": the version registered before the demo starts (None: not
# installed); "current": the version the portal offers.
SUITE = [
    dict(program="Installer", code="TIS1", setup="setup.exe", folder="Installer", dizin="",
         regkey="KORVANTU Installer_is1", kpsetup="0", installed="1.02.01", current="1.02.01"),
    dict(program="Tamvik Muhasebe", code="TMU7", setup="tamvikmuhasebesetup.exe", folder="Tamvik",
         dizin="Muhasebe", regkey="KORVANTU Tamvik Muhasebe_is1", kpsetup="1",
         installed="7.01.01", current="7.01.03"),
    dict(program="Tamvik Stok Yönetimi", code="TST7", setup="tamvikstoksetup.exe", folder="Tamvik",
         dizin="Stok", regkey="KORVANTU Tamvik Stok Yönetimi_is1", kpsetup="1",
         installed=None, current="7.00.12"),
    dict(program="Kontrol Panel Sunucu", code="TOK7", setup="kpsunucusetup.exe", folder="KontrolPanel",
         dizin="Sunucu", regkey="KORVANTU Kontrol Panel Sunucu_is1", kpsetup="1",
         installed=None, current="2.04.00"),
]

# Filler that goes into each package beside the setup, so that a download takes a moment
# and the progress bar has something to show. Not matched by "*.exe", so never extracted.
FILLER_BYTES = 6 * 1024 * 1024


def sh_quote(text):
    return "'" + text.replace("'", "'\"'\"'") + "'"


def setup_script(item, root, registry):
    """A setup for this platform: a shell script that installs and registers its program."""
    location = os.path.join(root, "programs", item["folder"])
    target = os.path.join(location, item["dizin"]) if item["dizin"] else location
    section = "[%s%s]" % (UNINSTALL_KEY, item["regkey"])
    return f"""#!/bin/sh
# Demo setup of {item['program']} {item['current']}. Arguments (e.g. /NOCANCEL /SILENT) are accepted and ignored.
set -e
registry="${{KV_REGISTRY:-}}"
[ -n "$registry" ] || registry={sh_quote(registry)}
target={sh_quote(target)}
echo "setup: installing {item['program']} {item['current']} into $target ($*)"
sleep 1
mkdir -p "$target"
printf '%s\\n' {sh_quote(item['program'] + ' ' + item['current'])} > "$target/version.txt"
{{
  printf '\\n%s\\n' {sh_quote(section)}
  printf 'DisplayName=%s\\n' {sh_quote(item['program'])}
  printf 'DisplayVersion=%s\\n' {sh_quote(item['current'])}
  printf 'InstallLocation=%s\\n' {sh_quote(location)}
}} >> "$registry"
echo "setup: {item['program']} {item['current']} registered"
"""


def prepare(root, base_url):
    """Writes the setups, packs them and registers the programs that are 'already installed'."""
    root = os.path.abspath(root)
    registry = os.path.join(root, "registry.ini")
    setups = os.path.join(root, "portal", "setups")
    packages = os.path.join(root, "portal", "paket")
    work = os.path.join(root, "portal", "work")
    for d in (setups, packages):
        os.makedirs(d, exist_ok=True)
    rng = random.Random(1254)
    for item in SUITE:
        script = setup_script(item, root, registry)
        raw = os.path.join(setups, item["setup"])
        with open(raw, "w", encoding="utf-8") as f:
            f.write(script)
        os.chmod(raw, 0o755)
        # The package: the setup in a sub-folder, as the portal's packages have it, plus filler.
        package = os.path.join(packages, "%s_%s.zip" % (item["code"], item["current"]))
        if not os.path.exists(package):
            shutil.rmtree(work, ignore_errors=True)
            inner = os.path.join(work, item["program"].replace(" ", "_"))
            os.makedirs(inner)
            shutil.copy2(raw, os.path.join(inner, item["setup"]))
            with open(os.path.join(inner, "data.bin"), "wb") as f:
                f.write(rng.randbytes(FILLER_BYTES))
            subprocess.run(["zip", "-q", "-r", "-X", package, os.path.basename(inner)], cwd=work, check=True)
            shutil.rmtree(work, ignore_errors=True)
        item["link"] = "%s/paket/%s" % (base_url, os.path.basename(package))

    if not os.path.exists(registry):
        lines = ["; Registry stand-in of the demo. Setups append their uninstall entries here.", ""]
        for item in SUITE:
            if not item["installed"]:
                continue
            location = os.path.join(root, "programs", item["folder"])
            os.makedirs(os.path.join(location, item["dizin"]), exist_ok=True)
            lines += ["[%s%s]" % (UNINSTALL_KEY, item["regkey"]),
                      "DisplayName=%s" % item["program"],
                      "DisplayVersion=%s" % item["installed"],
                      "InstallLocation=%s" % location, ""]
        with open(registry, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def program_list():
    rows = ["PROGRAM=%s,KODU=%s,SETUP=%s,DIZIN=%s,REGISTRYKEY=%s,KPSETUPVAR=%s"
            % (i["program"], i["code"], i["setup"], i["dizin"], i["regkey"], i["kpsetup"]) for i in SUITE]
    return "<br>".join(rows) + "<br>"


def version_list():
    rows = []
    for i in SUITE:
        rows.append("SURUM_%s=%s" % (i["code"], i["current"]))
        rows.append("DOWNLOADLINK_%s=%s" % (i["code"], i["link"]))
    return "<br>".join(rows) + "<br>"


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "DemoPortal/1.0"
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.server.name, fmt % args))

    def send_bytes(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_file(self, path, content_type, rate):
        size = os.path.getsize(path)
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        chunk = 64 * 1024
        pause = chunk / (rate * 1024 * 1024) if rate > 0 else 0
        with open(path, "rb") as f:
            while True:
                data = f.read(chunk)
                if not data:
                    break
                self.wfile.write(data)
                if pause:
                    time.sleep(pause)

    def not_found(self):
        body = b"not found\n"
        self.send_response(404)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class PortalHandler(Handler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        ctype = "text/html; charset=windows-1254"
        if url.path == PROGRAM_LIST_PATH:
            return self.send_bytes(program_list().encode(LIST_ENCODING), ctype)
        if url.path == VERSION_LIST_PATH and query.get("prg") == ["all"]:
            return self.send_bytes(version_list().encode(LIST_ENCODING), ctype)
        if url.path.startswith("/paket/"):
            name = os.path.basename(urllib.parse.unquote(url.path))
            path = os.path.join(self.server.root, "portal", "paket", name)
            if name.endswith(".zip") and os.path.isfile(path):
                return self.send_file(path, "application/zip", self.server.rate)
            return self.not_found()
        if url.path.startswith(("/programlar/", "/bilgibankasi")) or url.path == "/":
            page = ("<html><body><h1>Demo portal</h1><p>%s</p></body></html>" % url.path).encode("utf-8")
            return self.send_bytes(page, "text/html; charset=utf-8")
        return self.not_found()


class ControlPanelHandler(Handler):
    def do_GET(self):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/")
        path = os.path.join(self.server.root, "portal", "setups", name)
        if name and "/" not in name and name not in (".", "..") and os.path.isfile(path):
            return self.send_file(path, "application/octet-stream", 0)
        return self.not_found()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description="Demo portal and control-panel server on 127.0.0.1")
    parser.add_argument("--root", required=True, help="demo folder (packages, setups, registry.ini, programs)")
    parser.add_argument("--port", type=int, default=8765, help="portal port (0: any free port)")
    parser.add_argument("--kp-port", type=int, default=8766, help="control-panel server port (0: any free port)")
    parser.add_argument("--rate", type=float, default=3.0, help="package download speed in MiB/s (0: unlimited)")
    parser.add_argument("--installer-version", help="version of the installer (TIS1) the portal offers; "
                        "a newer one than the registered 1.02.01 makes the installer update itself")
    parser.add_argument("--ready", help="file to write 'PORT KPPORT' into once both servers listen")
    parser.add_argument("--announce", action="store_true",
                        help="print, with the ports really taken, what an installer needs to use the servers")
    args = parser.parse_args()

    if args.installer_version:
        SUITE[0]["current"] = args.installer_version
    root = os.path.abspath(args.root)
    os.makedirs(root, exist_ok=True)
    try:
        portal = Server(("127.0.0.1", args.port), PortalHandler)
        control = Server(("127.0.0.1", args.kp_port), ControlPanelHandler)
    except OSError as e:
        sys.exit("demo portal: cannot listen on 127.0.0.1 ports %d/%d: %s" % (args.port, args.kp_port, e))
    port, kp_port = portal.server_address[1], control.server_address[1]
    prepare(root, "http://127.0.0.1:%d" % port)
    for server, name in ((portal, "portal"), (control, "control-panel")):
        server.root, server.rate, server.name = root, args.rate, name
        threading.Thread(target=server.serve_forever, daemon=True).start()

    if args.ready:
        with open(args.ready + ".tmp", "w") as f:
            f.write("%d %d\n" % (port, kp_port))
        os.replace(args.ready + ".tmp", args.ready)
    print("demo portal: http://127.0.0.1:%d   control panel: http://127.0.0.1:%d" % (port, kp_port), flush=True)
    if args.announce:
        print("demo: settings.ini for an installer: [Portal] URL=http://127.0.0.1:%d" % port)
        print("demo: for a client install: control panel IP 127.0.0.1, port %d" % kp_port, flush=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    while not stop.wait(0.5):
        pass
    portal.shutdown()
    control.shutdown()


if __name__ == "__main__":
    main()
