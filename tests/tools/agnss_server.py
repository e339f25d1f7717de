#!/usr/bin/python3
"""A stand-in assistance-data service on 127.0.0.1 for the client's tests and for trying the
TTFF meter by hand.

    agnss_server.py SCENARIO BODY_FILE RECORD_FILE [PORT]

Prints the port it listens on as its first line. Each request (header and body as received) is
written to RECORD_FILE, replacing the previous one. Scenarios:
  ok        200 with Content-Length and BODY_FILE's bytes
  pieces    the same answer in three pieces 200 ms apart
  slow      the same body a byte block every 300 ms, 1.5 s in all
  status:N  status N with a short body
  silent    the first request never gets an answer; later ones get "ok"
  cut       Content-Length of 1000, 100 bytes, then the connection closes
  huge      200 without Content-Length, 4 MiB of body until the client gives up
  announced 200 with a Content-Length of 4 MiB, BODY_FILE's bytes, then silence
"""
import socket
import sys
import threading
import time

scenario, body_file, record_file = sys.argv[1:4]
port = int(sys.argv[4]) if len(sys.argv) > 4 else 0
with open(body_file, 'rb') as f:
    body = f.read()
requests_seen = 0
lock = threading.Lock()


def read_request(conn):
    data = b''
    while b'\r\n\r\n' not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return data
        data += chunk
        if len(data) > 65536:
            return data
    head, _, rest = data.partition(b'\r\n\r\n')
    length = 0
    for line in head.split(b'\r\n')[1:]:
        name, _, value = line.partition(b':')
        if name.strip().lower() == b'content-length':
            length = int(value.strip())
    while len(rest) < length:
        chunk = conn.recv(4096)
        if not chunk:
            break
        rest += chunk
    return head + b'\r\n\r\n' + rest


def answer(conn, kind):
    ok_head = b'HTTP/1.1 200 OK\r\nServer: SimpleHTTP/0.6\r\nContent-Type: application/octet-stream\r\n'
    if kind == 'ok':
        conn.sendall(ok_head + b'Content-Length: %d\r\n\r\n' % len(body) + body)
    elif kind in ('pieces', 'slow'):
        parts = 3 if kind == 'pieces' else 5
        pause = 0.2 if kind == 'pieces' else 0.3
        conn.sendall(ok_head + b'Content-Length: %d\r\n\r\n' % len(body))
        step = max(1, (len(body) + parts - 1) // parts)
        for i in range(0, len(body), step):
            time.sleep(pause)
            conn.sendall(body[i:i + step])
    elif kind.startswith('status:'):
        code = int(kind.split(':')[1])
        text = b'<html>status</html>'
        conn.sendall(b'HTTP/1.1 %d Whatever\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: %d\r\n\r\n'
                     % (code, len(text)) + text)
    elif kind == 'silent':
        time.sleep(60)
    elif kind == 'cut':
        conn.sendall(ok_head + b'Content-Length: 1000\r\n\r\n' + body[:100].ljust(100, b'x'))
    elif kind == 'announced':
        conn.sendall(ok_head + b'Content-Length: %d\r\n\r\n' % (4 << 20) + body)
        time.sleep(5)
    elif kind == 'huge':
        conn.sendall(ok_head + b'Connection: close\r\n\r\n')
        block = b'\xd3' * 65536
        try:
            for _ in range(64):
                conn.sendall(block)
        except OSError:
            pass


def serve(conn):
    global requests_seen
    with conn:
        request = read_request(conn)
        with lock:
            requests_seen += 1
            first = requests_seen == 1
            with open(record_file, 'wb') as f:
                f.write(request)
        kind = scenario
        if scenario == 'silent' and not first:
            kind = 'ok'
        answer(conn, kind)


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(('127.0.0.1', port))
listener.listen(8)
print(listener.getsockname()[1], flush=True)
while True:
    c, _ = listener.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
