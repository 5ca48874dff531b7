#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# tls_proxy.py CERT KEY BODY: an HTTPS proxy as a school's filter is one. It
# answers CONNECT for any host, then speaks TLS itself with CERT and KEY and
# answers every request with the bytes of BODY. Prints its port, then serves
# until it is killed.
import socket
import ssl
import sys
import threading


def handle(connection, context, body):
    with connection:
        request = b''
        while b'\r\n\r\n' not in request:
            chunk = connection.recv(4096)
            if not chunk:
                return
            request += chunk
        connection.sendall(b'HTTP/1.1 200 Connection established\r\n\r\n')
        try:
            with context.wrap_socket(connection, server_side=True) as tls:
                inner = b''
                while b'\r\n\r\n' not in inner:
                    chunk = tls.recv(4096)
                    if not chunk:
                        return
                    inner += chunk
                tls.sendall(b'HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n'
                            b'Content-Length: %d\r\nConnection: close\r\n\r\n' % len(body) + body)
        except (ssl.SSLError, OSError):
            # The client refused the certificate.
            pass


def main():
    cert, key, body_file = sys.argv[1:4]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    with open(body_file, 'rb') as f:
        body = f.read()
    listener = socket.create_server(('127.0.0.1', 0))
    print(listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=handle, args=(connection, context, body), daemon=True).start()


if __name__ == '__main__':
    main()
