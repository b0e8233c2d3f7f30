#!/usr/bin/python3
"""A hostile spectator written with python3-enet, independent of the game's
own encoder: it says hello as a spectator, then asks for the map every
25 ms and services its link (so acknowledges anything) only every
ACK_SECONDS (two by default), or never.  Stops by itself after the given
seconds; prints what it got.

usage: greedy_onlooker.py PORT MAP_FILE SECONDS [ACK_SECONDS|never]
"""
import struct
import sys
import time
import zlib

import enet

HELLO, MAP_REQUEST, MAP_CHUNK = 1, 6, 7
PROTOCOL, GAME_VERSION, SPECTATOR = 4, b"v0.03beta", 2


def hello():
    return struct.pack("<BHB", HELLO, PROTOCOL, len(GAME_VERSION)) + GAME_VERSION + bytes([SPECTATOR])


def main():
    port, map_file, seconds = int(sys.argv[1]), sys.argv[2], float(sys.argv[3])
    ack_every = sys.argv[4] if len(sys.argv) > 4 else "2"
    ack_every = float("inf") if ack_every == "never" else float(ack_every)
    with open(map_file, "rb") as f:
        crc = zlib.crc32(f.read()) & 0xFFFFFFFF
    request = struct.pack("<BI", MAP_REQUEST, crc)
    host = enet.Host(None, 1, 1, 0, 0)
    peer = host.connect(enet.Address(b"127.0.0.1", port), 1)
    deadline = time.monotonic() + 5
    connected = False
    while not connected and time.monotonic() < deadline:
        event = host.service(50)
        connected = event.type == enet.EVENT_TYPE_CONNECT
    if not connected:
        print("no connection")
        return 1
    peer.send(0, enet.Packet(hello(), enet.PACKET_FLAG_RELIABLE))
    host.flush()
    chunks = requests = 0
    end = time.monotonic() + seconds
    last_service = time.monotonic()
    dropped = False
    while time.monotonic() < end and not dropped:
        peer.send(0, enet.Packet(request, enet.PACKET_FLAG_RELIABLE))
        requests += 1
        host.flush()
        if time.monotonic() - last_service > ack_every:
            last_service = time.monotonic()
            event = host.service(0)
            while event.type != enet.EVENT_TYPE_NONE:
                if event.type == enet.EVENT_TYPE_RECEIVE and event.packet.data[:1] == bytes([MAP_CHUNK]):
                    chunks += 1
                if event.type == enet.EVENT_TYPE_DISCONNECT:
                    dropped = True
                event = host.service(0)
        time.sleep(0.025)
    print("requests %d chunks %d dropped %d" % (requests, chunks, dropped))
    return 0


if __name__ == "__main__":
    sys.exit(main())
