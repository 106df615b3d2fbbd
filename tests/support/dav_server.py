#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A CardDAV or plain web server on a free port of this computer, for the address book tests.

    dav_server.py radicale|xandikos|files FOLDER [--user NAME:PASSWORD] [--tls CERT KEY]
                  [--no-sync]

radicale and xandikos serve those servers' own WSGI applications with their storage in FOLDER
(Radicale checks the password itself, from an htpasswd file; Xandikos has no login of its own,
so a Basic-auth wrapper stands in front of it); files serves FOLDER with Python's http.server.
--no-sync hides sync tokens and refuses sync-collection, as older servers do. The CardDAV kinds
also answer /endless.vcf with vCards without end (at most 200 MB, then it stops), /slow.vcf
with a card every 0.1 s (for 30 s), and /redirect/HOST/PATH with a redirect to PATH on HOST
at this port; the files kind answers /endless.vcf too.

Prints "port N" once it listens on 127.0.0.1:N, then takes commands on standard input, each
answered by one line, "ok" or "error ...":
    book PATH FILE     make PATH an address book holding the cards of FILE
    card PATH FILE     put the card in FILE at PATH
    delete PATH        delete PATH
    stop               (or the end of input) stop the server
Cards go through the server's own request handling; each is stored as PATH/<its UID>.vcf
(a card without one under a hash of its text). Xandikos cannot serve a card that is not
UTF-8: a book leaves such cards out there.
"""
import base64
import hashlib
import http.server
import io
import os
import re
import socketserver
import ssl
import sys
import threading
import time
import wsgiref.simple_server
import wsgiref.util


def split_cards(data):
    return re.findall(rb"BEGIN:VCARD.*?END:VCARD\r?\n?", data, re.S | re.I)


def card_name(card):
    m = re.search(rb"^UID:(.*?)\r?$", card, re.M | re.I)
    uid = m.group(1).strip().decode() if m else hashlib.sha1(card).hexdigest()
    return re.sub(r"[^A-Za-z0-9._-]", "_", uid) + ".vcf"


class Quiet(wsgiref.simple_server.WSGIRequestHandler):
    def log_message(self, *args):
        pass


class ThreadingWSGIServer(socketserver.ThreadingMixIn, wsgiref.simple_server.WSGIServer):
    daemon_threads = True


def endless(environ, start_response):
    start_response("200 OK", [("Content-Type", "text/vcard")])
    card = b"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Again\r\nBDAY:19800101\r\nEND:VCARD\r\n" * 1000

    def chunks():
        for _ in range(200 * 1024 * 1024 // len(card)):
            yield card
    return chunks()


def slow(environ, start_response):
    start_response("200 OK", [("Content-Type", "text/vcard")])

    def chunks():
        for _ in range(300):
            yield b"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Slow\r\nEND:VCARD\r\n"
            time.sleep(0.1)
    return chunks()


def redirect(environ, start_response):
    # /redirect/HOST/PATH sends the client to http://HOST:<this port>/PATH.
    rest = environ["PATH_INFO"][len("/redirect/"):]
    host, _, path = rest.partition("/")
    start_response("307 Temporary Redirect",
                   [("Location", "http://%s:%s/%s" % (host, environ["SERVER_PORT"], path)),
                    ("Content-Length", "0")])
    return [b""]


def no_sync(app):
    def wrapped(environ, start_response):
        body = environ["wsgi.input"].read(int(environ.get("CONTENT_LENGTH") or 0))
        environ["wsgi.input"] = io.BytesIO(body)
        # The answer is edited below: it must not come compressed.
        environ.pop("HTTP_ACCEPT_ENCODING", None)
        if environ["REQUEST_METHOD"] == "REPORT" and b"sync-collection" in body:
            start_response("403 Forbidden", [("Content-Type", "application/xml")])
            return [b'<?xml version="1.0"?><d:error xmlns:d="DAV:"><d:supported-report/>'
                    b'</d:error>']
        captured = {}

        def capture(status, headers, exc_info=None):
            captured["status"], captured["headers"] = status, headers

        out = b"".join(app(environ, capture))
        out = re.sub(rb"<([A-Za-z0-9]+:)?sync-token[^>]*?(/>|>[^<]*</([A-Za-z0-9]+:)?sync-token>)",
                     b"", out)
        headers = [(k, v) for k, v in captured["headers"] if k.lower() != "content-length"]
        headers.append(("Content-Length", str(len(out))))
        start_response(captured["status"], headers)
        return [out]
    return wrapped


def bounded_input(app):
    # Xandikos reads the body to its end, which a kept-alive connection never reaches.
    def wrapped(environ, start_response):
        length = int(environ.get("CONTENT_LENGTH") or 0)
        environ["wsgi.input"] = io.BytesIO(environ["wsgi.input"].read(length))
        return app(environ, start_response)
    return wrapped


def basic_auth(app, user, password):
    expected = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()

    def wrapped(environ, start_response):
        if environ.get("HTTP_AUTHORIZATION") != expected:
            start_response("401 Unauthorized",
                           [("WWW-Authenticate", 'Basic realm="test"'), ("Content-Length", "0")])
            return [b""]
        return app(environ, start_response)
    return wrapped


def radicale_app(folder, user, password):
    from radicale import Application, config
    configuration = config.load()
    settings = {"storage": {"filesystem_folder": os.path.join(folder, "collections")}}
    if user:
        users = os.path.join(folder, "users")
        with open(users, "w") as f:
            f.write("%s:%s\n" % (user, password))
        settings["auth"] = {"type": "htpasswd", "htpasswd_filename": users,
                            "htpasswd_encryption": "plain", "delay": "0"}
        settings["rights"] = {"type": "owner_only"}
    else:
        settings["auth"] = {"type": "none"}
    configuration.update(settings, "test", privileged=True)
    return Application(configuration)


def xandikos_app(folder, user, password):
    import logging
    logging.disable(logging.WARNING)
    from xandikos.web import XandikosApp, XandikosBackend
    from xandikos.wsgi_helpers import WellknownRedirector
    backend = XandikosBackend(path=folder)
    backend._mark_as_principal("/user/")
    backend.create_principal("/user/", create_defaults=True)
    app = WellknownRedirector(bounded_input(XandikosApp(backend, "/user/")), "/")
    return basic_auth(app, user, password) if user else app


def files_app(folder):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def log_message(self, *args):
            pass

        def do_GET(self):
            if self.path == "/endless.vcf":
                self.send_response(200)
                self.send_header("Content-Type", "text/vcard")
                self.end_headers()
                try:
                    for chunk in endless({}, lambda *a: None):
                        self.wfile.write(chunk)
                except OSError:
                    pass
                return
            super().do_GET()
    return Handler


def call(app, method, path, body, auth):
    environ = {}
    wsgiref.util.setup_testing_defaults(environ)
    environ.update({"REQUEST_METHOD": method, "PATH_INFO": path, "SCRIPT_NAME": "",
                    "CONTENT_LENGTH": str(len(body)), "wsgi.input": io.BytesIO(body),
                    "CONTENT_TYPE": "text/vcard"})
    if auth:
        environ["HTTP_AUTHORIZATION"] = auth
    result = {}

    def start_response(status, headers, exc_info=None):
        result["status"] = status
    b"".join(app(environ, start_response))
    return result["status"]


def main():
    args = sys.argv[1:]
    kind, folder = args[0], args[1]
    user = password = None
    cert = None
    sync = True
    i = 2
    while i < len(args):
        if args[i] == "--user":
            user, password = args[i + 1].split(":", 1)
            i += 2
        elif args[i] == "--tls":
            cert = (args[i + 1], args[i + 2])
            i += 3
        elif args[i] == "--no-sync":
            sync = False
            i += 1
        else:
            sys.exit("unknown option " + args[i])

    auth = None
    if user:
        auth = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()
    if kind == "files":
        app = None
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), files_app(folder))
    else:
        app = radicale_app(folder, user, password) if kind == "radicale" else \
            xandikos_app(folder, user, password)
        served = app if sync else no_sync(app)

        def routed(environ, start_response):
            path = environ.get("PATH_INFO", "")
            if path == "/endless.vcf":
                return endless(environ, start_response)
            if path == "/slow.vcf":
                return slow(environ, start_response)
            if path.startswith("/redirect/"):
                return redirect(environ, start_response)
            return served(environ, start_response)
        server = ThreadingWSGIServer(("127.0.0.1", 0), Quiet)
        server.set_app(routed)
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*cert)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("port %d" % server.server_address[1], flush=True)

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            if words[0] == "stop":
                break
            if app is None:
                raise ValueError("the files server takes no commands")
            if words[0] == "delete":
                status = call(app, "DELETE", words[1], b"", auth)
            elif words[0] in ("book", "card"):
                with open(words[2], "rb") as f:
                    data = f.read()
                status = "201"
                if words[0] == "book" and kind == "radicale":
                    status = call(app, "PUT", words[1], data, auth)
                elif words[0] == "book":
                    for card in split_cards(data):
                        try:
                            card.decode("utf-8")
                        except UnicodeDecodeError:
                            continue
                        status = call(app, "PUT", words[1].rstrip("/") + "/" + card_name(card),
                                      card, auth)
                        if not status.startswith("2"):
                            break
                else:
                    status = call(app, "PUT", words[1], data, auth)
            else:
                raise ValueError("unknown command " + words[0])
            print("ok" if status.startswith("2") else "error " + status, flush=True)
        except Exception as e:  # the test reads the reason
            print("error %s" % e, flush=True)
    server.shutdown()


if __name__ == "__main__":
    main()
