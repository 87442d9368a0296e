#!/usr/bin/python3
"""Serves a small sample score library on 127.0.0.1 for trying the web panel by hand.

    scripts/sample_library.py HOME [PORT]

writes HOME/cantivo.ini pointing at the library, then serves until interrupted. Start Cantivo
with CANTIVO_HOME=HOME. Every request is printed.
"""
import os
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

SCORES = [
    (1, "Mo Li Hua", "Folk song", "2/4", "F"),
    (2, "Xiao He Tang Shui", "Folk song", "4/4", "C"),
    (3, "Ode to Joy", "L. v. B.", "4/4", "D"),
    (4, "Twinkle, Twinkle", "Traditional", "2/4", "C"),
]

STYLE = "<style>body { font-size: 9pt } td { padding: 2px }</style>"


def listing(title):
    rows = "".join(
        f"<tr><td>{n}</td><td><a href='CVshow.asp?id={n}'>{name}</a></td><td>{who}</td>"
        f"<td>{time}</td><td>1={key}</td></tr>" for n, name, who, time, key in SCORES)
    return (f"<html><head>{STYLE}</head><body><h3>{title}</h3>"
            f"<table border=1 cellspacing=0><tr><th>#</th><th>Score</th><th>By</th><th>Time</th><th>Key</th></tr>"
            f"{rows}</table><p><a href='cvlist2.asp'>Newest scores</a> | <a href='CVUI.asp?id=1'>Skins</a></p>"
            f"<p><img src='logo.gif'> <a href='https://example.org/'>About the library</a></p></body></html>")


def score(n):
    name = next((s[1] for s in SCORES if s[0] == n), "Score")
    return (f"NAME({name})=JIEPAI(24)=DIAO(5)=SPEED(96)=COPYRIGHT()=PICW(11906)=PICH(16838)=\r\n"
            "X(900)=Y(2300)=W(11000)=H(2600)=T(2)=P(0)=FN(Liberation Sans)=FS(12)=FC(0)=FB(0)=FI(0)="
            f"BAK(DQY)=EXP()=NOTE(0)=DATAP({name})=\r\n")


UPLOAD = ("<html><body><h3>Upload a score</h3><form action='cvupload.asp?act=save' method=post>"
          "<input type=hidden name=token value=42><input name=Username><input name=LRName>"
          "<input name=GP_Title><input name=GP_copyright><textarea name=GP_data></textarea>"
          "<input type=submit value=Upload></form></body></html>")


class Library(BaseHTTPRequestHandler):
    def reply(self, body, kind="text/html; charset=utf-8"):
        data = body.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urlparse(self.path)
        page = url.path.rsplit("/", 1)[-1].lower()
        query = parse_qs(url.query)
        if page == "cvlist.asp":
            self.reply(listing("Score library"))
        elif page == "cvlist2.asp":
            self.reply(listing("Newest scores"))
        elif page == "cvupload.asp":
            self.reply(UPLOAD)
        elif page == "cvad.asp":
            self.reply("<a href='cvlist2.asp'>New this week: four folk songs</a>")
        elif page == "cvnewver.asp":
            self.reply("MSGYou have the newest version.", "text/plain; charset=utf-8")
        elif page == "cvshow.asp":
            self.reply(score(int(query.get("id", ["1"])[0] or 1)), "text/plain; charset=utf-8")
        else:
            self.send_error(404)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        print(f"POST {self.path}: {len(body)} bytes", flush=True)
        self.reply("<p>Thank you, the score was received.</p>")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    home = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8765
    os.makedirs(home, exist_ok=True)
    with open(os.path.join(home, "cantivo.ini"), "w", encoding="utf-8") as ini:
        ini.write(f"[General]\nServiceBaseUrl=http://127.0.0.1:{port}/cv/\nUserId=guest\n")
    ThreadingHTTPServer(("127.0.0.1", port), Library).serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
