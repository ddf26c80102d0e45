"""A small client of Chromium's DevTools protocol over its WebSocket, on Python's standard
library alone (no package of PyPI can be installed here). Enough for the web tests: commands
with their replies, and the events that arrive in between, kept until asked for."""

import base64
import json
import os
import socket
import struct
import urllib.parse


class DevToolsSession:
    """One WebSocket connection to a DevTools target (a page), e.g. ws://127.0.0.1:9222/devtools/page/ID."""

    def __init__(self, ws_url, timeout_s=30.0):
        url = urllib.parse.urlparse(ws_url)
        self._sock = socket.create_connection((url.hostname, url.port), timeout=timeout_s)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET {url.path} HTTP/1.1\r\nHost: {url.hostname}:{url.port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self._sock.sendall(request.encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            chunk = self._sock.recv(4096)
            if not chunk:
                raise ConnectionError("DevTools closed the connection during the handshake")
            reply += chunk
        head, self._buffer = reply.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError("DevTools refused the WebSocket: " + head.decode(errors="replace"))
        self._next_id = 0
        self.events = []   # (method, params) in arrival order

    def close(self):
        self._sock.close()

    def call(self, method, **params):
        """Sends one command and returns its result; events that arrive first are kept."""
        self._next_id += 1
        wanted = self._next_id
        self._send_text(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self._read_message())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append((message["method"], message.get("params", {})))

    def poll(self, seconds):
        """Collects the events of the next `seconds` seconds."""
        self._sock.settimeout(seconds)
        try:
            while True:
                message = json.loads(self._read_message())
                if "method" in message:
                    self.events.append((message["method"], message.get("params", {})))
        except socket.timeout:
            pass
        finally:
            self._sock.settimeout(30.0)

    # ---- WebSocket frames (RFC 6455): client frames are masked; text, continuation, close, ping

    def _send_frame(self, opcode, payload):
        header = bytes([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self._sock.sendall(header + mask + masked)

    def _send_text(self, text):
        self._send_frame(0x1, text.encode())

    def _read_exact(self, n):
        while len(self._buffer) < n:
            chunk = self._sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("DevTools closed the connection")
            self._buffer += chunk
        data, self._buffer = self._buffer[:n], self._buffer[n:]
        return data

    def _read_message(self):
        parts = []
        while True:
            first, second = self._read_exact(2)
            opcode, n = first & 0x0F, second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read_exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read_exact(8))[0]
            payload = self._read_exact(n)
            if opcode == 0x9:   # ping
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise ConnectionError("DevTools closed the connection")
            parts.append(payload)
            if first & 0x80:
                return b"".join(parts).decode()
