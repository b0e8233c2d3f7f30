#!/usr/bin/python3
"""Hostile peers of a game host on 127.0.0.1, independent of the game's own
encoder and session: python3-enet for peers that connect, a raw UDP socket
for connection requests that never complete.  Each mode stops by itself
after the given seconds and prints one line of what it saw.

usage:
  hostile_peers.py bulk PORT SECONDS MEGABYTES
      connects, never says hello, sends one reliable packet of MEGABYTES
      and services the link until SECONDS pass or the host drops it;
      prints "connected C dropped D".
  hostile_peers.py spoof PORT REQUESTS SECONDS
      sends REQUESTS ENet connection requests (each its own connect id, as
      from as many spoofed senders) and never answers; counts what comes
      back within SECONDS; prints "requests R sent S answers A answered B".
  hostile_peers.py spectator PORT SECONDS
      connects and says hello as a spectator; prints "welcome", "refused N"
      (the host's reason) or "nothing".
"""
import random
import select
import socket
import struct
import sys
import time

import enet

# The hello and its protocol number are the greedy onlooker's, beside this file.
from greedy_onlooker import HELLO, hello

WELCOME, REFUSE = 2, 3

# ENet's wire: a header (peer id with its flags, the sent time) and the
# connect command (command, channel, reliable sequence number, then its
# fields), all big-endian.
ENET_MAXIMUM_PEER_ID = 0xFFF
ENET_HEADER_FLAG_SENT_TIME = 1 << 15
ENET_COMMAND_CONNECT = 2
ENET_COMMAND_FLAG_ACKNOWLEDGE = 1 << 7


def connect(port, seconds):
    host = enet.Host(None, 1, 1, 0, 0)
    peer = host.connect(enet.Address(b"127.0.0.1", port), 1)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        event = host.service(50)
        if event.type == enet.EVENT_TYPE_CONNECT:
            return host, peer
        if event.type == enet.EVENT_TYPE_DISCONNECT:
            break
    return host, None


def bulk(port, seconds, megabytes):
    end = time.monotonic() + seconds
    host, peer = connect(port, 5)
    if peer is None:
        print("connected 0 dropped 0")
        return 0
    peer.send(0, enet.Packet(bytes(megabytes * 1024 * 1024), enet.PACKET_FLAG_RELIABLE))
    dropped = False
    while time.monotonic() < end and not dropped:
        event = host.service(20)
        dropped = event.type == enet.EVENT_TYPE_DISCONNECT
    print("connected 1 dropped %d" % dropped)
    return 0


def connect_request(connect_id):
    header = struct.pack(">HH", ENET_MAXIMUM_PEER_ID | ENET_HEADER_FLAG_SENT_TIME,
                         int(time.monotonic() * 1000) & 0xFFFF)
    command = struct.pack(">BBH", ENET_COMMAND_CONNECT | ENET_COMMAND_FLAG_ACKNOWLEDGE, 0xFF, 1)
    # outgoing peer id, session ids, mtu, window, channels, bandwidths,
    # throttle interval, acceleration, deceleration, connect id, data
    fields = struct.pack(">HBBIIIIIIIIII", 0, 0xFF, 0xFF, 1400, 32768, 1, 0, 0, 5000, 2, 2,
                         connect_id, 0)
    return header + command + fields


def spoof(port, requests, seconds):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sent = 0
    for _ in range(requests):
        sent += sock.sendto(connect_request(random.getrandbits(32)), ("127.0.0.1", port))
    answers = answered = 0
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([sock], [], [], left)
        if ready:
            answered += len(sock.recv(65536))
            answers += 1
    print("requests %d sent %d answers %d answered %d" % (requests, sent, answers, answered))
    return 0


def spectator(port, seconds):
    end = time.monotonic() + seconds
    host, peer = connect(port, seconds)
    if peer is None:
        print("nothing")
        return 0
    peer.send(0, enet.Packet(hello(), enet.PACKET_FLAG_RELIABLE))
    while time.monotonic() < end:
        event = host.service(20)
        if event.type == enet.EVENT_TYPE_RECEIVE:
            data = event.packet.data
            if data[:1] == bytes([WELCOME]):
                print("welcome")
                return 0
            if data[:1] == bytes([REFUSE]) and len(data) == 2:
                print("refused %d" % data[1])
                return 0
        if event.type == enet.EVENT_TYPE_DISCONNECT:
            break
    print("nothing")
    return 0


def main():
    mode, port = sys.argv[1], int(sys.argv[2])
    numbers = [int(a) for a in sys.argv[3:]]
    if mode == "bulk":
        return bulk(port, numbers[0], numbers[1])
    if mode == "spoof":
        return spoof(port, numbers[0], numbers[1])
    if mode == "spectator":
        return spectator(port, numbers[0])
    print("unknown mode " + mode)
    return 2


if __name__ == "__main__":
    sys.exit(main())
