#!/usr/bin/python3
"""A home router on 127.0.0.1 for the port-forwarding tests, written
independently of libminiupnpc and libnatpmp.  Prints its port first, then
one line for each forwarding asked for or removed; stops by itself after
the given seconds.

usage: fake_router.py MODE SECONDS
  upnp    an Internet gateway: its description at /rootDesc.xml and the
          WANIPConnection actions AddPortMapping, DeletePortMapping and
          GetExternalIPAddress (public address 203.0.113.7)
  refuse  the same gateway, refusing every AddPortMapping (error 718)
  double  the same gateway behind the provider's NAT: its public address
          is 100.64.1.2
  slow    the same gateway, answering each request 0.2 s after it came
  silent  takes TCP connections and never answers
  natpmp  a NAT-PMP gateway on UDP 127.0.0.1:5351 (the protocol's port)
"""
import http.server
import re
import socket
import struct
import sys
import time

PUBLIC_ADDRESS = "203.0.113.7"
SERVICE = "urn:schemas-upnp-org:service:WANIPConnection:1"

DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
<specVersion><major>1</major><minor>0</minor></specVersion>
<device>
<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>
<friendlyName>Fake router</friendlyName>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType>
<serviceList><service>
<serviceType>urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1</serviceType>
<serviceId>urn:upnp-org:serviceId:WANCommonIFC1</serviceId>
<controlURL>/ctl/CommonIfCfg</controlURL><eventSubURL>/evt/CommonIfCfg</eventSubURL>
<SCPDURL>/WANCfg.xml</SCPDURL>
</service></serviceList>
<deviceList><device>
<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>
<serviceList><service>
<serviceType>%s</serviceType>
<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>
<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL>
<SCPDURL>/WANIPCn.xml</SCPDURL>
</service></serviceList>
</device></deviceList>
</device></deviceList>
</device>
</root>
""" % SERVICE

ENVELOPE = ('<?xml version="1.0"?>\r\n<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" '
            's:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><s:Body>%s</s:Body></s:Envelope>\r\n')


def say(line):
    print(line, flush=True)


def argument(body, name):
    found = re.search(r"<%s>([^<]*)</%s>" % (name, name), body)
    return found.group(1) if found else "-"


class Gateway(http.server.BaseHTTPRequestHandler):
    refuse = False
    public_address = PUBLIC_ADDRESS
    delay = 0

    def log_message(self, *args):
        pass

    def reply(self, status, text):
        time.sleep(self.delay)
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", 'text/xml; charset="utf-8"')
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/rootDesc.xml":
            self.reply(200, DESCRIPTION)
        else:
            self.reply(404, "")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode("utf-8", "replace")
        action = self.headers.get("SOAPAction", "").strip('"').split("#")[-1]
        if action == "AddPortMapping":
            say("add %s %s %s %s" % (argument(body, "NewProtocol"), argument(body, "NewExternalPort"),
                                     argument(body, "NewInternalPort"), argument(body, "NewInternalClient")))
            if self.refuse:
                fault = ("<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>"
                         '<UPnPError xmlns="urn:schemas-upnp-org:control-1-0"><errorCode>718</errorCode>'
                         "<errorDescription>ConflictInMappingEntry</errorDescription></UPnPError></detail></s:Fault>")
                self.reply(500, ENVELOPE % fault)
                return
            self.reply(200, ENVELOPE % ('<u:AddPortMappingResponse xmlns:u="%s"/>' % SERVICE))
        elif action == "DeletePortMapping":
            say("delete %s %s" % (argument(body, "NewProtocol"), argument(body, "NewExternalPort")))
            self.reply(200, ENVELOPE % ('<u:DeletePortMappingResponse xmlns:u="%s"/>' % SERVICE))
        elif action == "GetExternalIPAddress":
            self.reply(200, ENVELOPE % ('<u:GetExternalIPAddressResponse xmlns:u="%s">'
                                        "<NewExternalIPAddress>%s</NewExternalIPAddress>"
                                        "</u:GetExternalIPAddressResponse>" % (SERVICE, self.public_address)))
        else:
            self.reply(500, ENVELOPE % "<s:Fault><faultcode>s:Client</faultcode></s:Fault>")


def serve_upnp(end, mode):
    Gateway.refuse = mode == "refuse"
    Gateway.public_address = "100.64.1.2" if mode == "double" else PUBLIC_ADDRESS
    Gateway.delay = 0.2 if mode == "slow" else 0
    server = http.server.HTTPServer(("127.0.0.1", 0), Gateway)
    server.timeout = 0.1
    say(str(server.server_address[1]))
    while time.monotonic() < end:
        server.handle_request()


def serve_silent(end):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.settimeout(0.1)
    say(str(listener.getsockname()[1]))
    held = []
    while time.monotonic() < end:
        try:
            held.append(listener.accept()[0])
        except socket.timeout:
            pass


def serve_natpmp(end):
    gateway = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    while True:  # another run of this test may hold the port for a moment
        try:
            gateway.bind(("127.0.0.1", 5351))
            break
        except OSError:
            if time.monotonic() > end:
                say("port 5351 busy")
                return
            time.sleep(0.2)
    gateway.settimeout(0.1)
    say("5351")
    started = time.monotonic()
    while time.monotonic() < end:
        try:
            data, sender = gateway.recvfrom(64)
        except socket.timeout:
            continue
        epoch = int(time.monotonic() - started)
        if len(data) == 2 and data == b"\x00\x00":
            gateway.sendto(struct.pack("!BBHI", 0, 128, 0, epoch) + socket.inet_aton(PUBLIC_ADDRESS), sender)
        elif len(data) == 12 and data[0] == 0 and data[1] in (1, 2):
            private, public, lifetime = struct.unpack("!HHI", data[4:12])
            protocol = "UDP" if data[1] == 1 else "TCP"
            if lifetime:
                say("add %s %d %d lifetime %d" % (protocol, public, private, lifetime))
            else:
                say("delete %s %d" % (protocol, private))
            gateway.sendto(struct.pack("!BBHIHHI", 0, 128 + data[1], 0, epoch, private,
                                       public if lifetime else 0, lifetime), sender)


def main():
    mode, seconds = sys.argv[1], float(sys.argv[2])
    end = time.monotonic() + seconds
    if mode in ("upnp", "refuse", "double", "slow"):
        serve_upnp(end, mode)
    elif mode == "silent":
        serve_silent(end)
    elif mode == "natpmp":
        serve_natpmp(end)
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
