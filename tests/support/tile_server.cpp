/*
 * Answers the HTTP requests of the web map tests on the event loop of the server's own thread, so
 * a test has to keep events running to get an answer. antworten() takes the request line, notes
 * its path in anfragen, writes a page, a freshly drawn tile or a 404, and closes the connection;
 * one path is left open instead. The page's script and welt_pixel() compute the same projection,
 * so marks drawn on the tiles appear at their positions in the page's view.
 */
#include "support/tile_server.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTcpSocket>

#include <cmath>

namespace testsupport {

namespace {

// The script keeps z, lat and lon as its view: lesen() takes them from the address, merken()
// writes them back without a new history entry, and zeigen() lays the tiles. Columns wrap around
// the world: at zoom 2 (n = 4) tx = -1 asks for column 3, while rows outside 0 to n - 1 are
// skipped. kacheln is keyed by the unwrapped column, so a wide window can show the same tile more
// than once.
const char* const seite = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Testkarte</title>
<style>
html, body { margin: 0; width: 100%; height: 100%; overflow: hidden; background: #d0d0d0; }
#k { position: absolute; left: 0; top: 0; width: 100%; height: 100%; overflow: hidden; }
#k img { position: absolute; width: 256px; height: 256px; }
#a { position: absolute; right: 2px; bottom: 2px; font: 11px sans-serif; background: #fff; }
</style></head>
<body><div id="k"></div><div id="a">Test tiles</div>
<script>
var z = 0, lat = 0, lon = 0;
function lesen() {
  var m = /map=(-?\d+)\/(-?[\d.]+)\/(-?[\d.]+)/.exec(location.hash);
  if (m) { z = +m[1]; lat = +m[2]; lon = +m[3]; }
}
function mitte() {
  var n = 256 * Math.pow(2, z), s = Math.sin(lat * Math.PI / 180);
  return [(lon + 180) / 360 * n, (0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI)) * n];
}
var kacheln = {};
function zeigen() {
  // Tiles already shown are only moved, so that a drag does not load them again.
  var k = document.getElementById('k'), w = window.innerWidth, h = window.innerHeight;
  var c = mitte(), x0 = c[0] - w / 2, y0 = c[1] - h / 2, n = Math.pow(2, z), neu = {};
  for (var ty = Math.floor(y0 / 256); ty * 256 < y0 + h; ty++)
    for (var tx = Math.floor(x0 / 256); tx * 256 < x0 + w; tx++) {
      if (ty < 0 || ty >= n) continue;
      var key = z + '/' + tx + '/' + ty, i = kacheln[key];
      if (!i) {
        i = document.createElement('img');
        i.src = '/tiles/' + z + '/' + (((tx % n) + n) % n) + '/' + ty + '.png';
        k.appendChild(i);
      }
      i.style.left = (tx * 256 - x0) + 'px';
      i.style.top = (ty * 256 - y0) + 'px';
      neu[key] = i;
    }
  for (var a in kacheln) if (!neu[a]) k.removeChild(kacheln[a]);
  kacheln = neu;
}
function merken() {
  history.replaceState(null, '', location.pathname + location.search + '#map=' + z + '/' +
                       lat.toFixed(6) + '/' + lon.toFixed(6));
}
function schieben(dx, dy) {
  var n = 256 * Math.pow(2, z), c = mitte(), x = c[0] + dx, y = c[1] + dy;
  lon = x / n * 360 - 180;
  lat = 180 / Math.PI * Math.atan(Math.sinh(Math.PI * (1 - 2 * y / n)));
  merken();
  zeigen();
}
var zieh = null;
document.addEventListener('mousedown', function (e) { zieh = [e.clientX, e.clientY]; e.preventDefault(); });
document.addEventListener('mousemove', function (e) {
  if (!zieh) return;
  schieben(zieh[0] - e.clientX, zieh[1] - e.clientY);
  zieh = [e.clientX, e.clientY];
});
document.addEventListener('mouseup', function () { zieh = null; });
document.addEventListener('wheel', function (e) {
  z = Math.max(0, Math.min(22, z + (e.deltaY < 0 ? 1 : -1)));
  merken(); zeigen(); e.preventDefault();
}, { passive: false });
window.addEventListener('resize', zeigen);
lesen();
merken();
zeigen();
var s = /schieben=(-?\d+),(-?\d+)/.exec(location.search);
if (s) window.addEventListener('load', function () {
  setTimeout(function () { schieben(+s[1], +s[2]); }, 100);
});
</script></body></html>
)";

// laenge must be the body's size in bytes. no-store keeps the browser from answering a repeated
// request out of its cache, so that the request arrives here and is noted in anfragen.
QByteArray kopf(const char* status, const char* typ, qsizetype laenge) {
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: " + typ + "\r\nContent-Length: " +
           QByteArray::number(laenge) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

} // namespace

// y grows southwards from the top edge. At zoom 1 the world is 512 pixels wide, so latitude 0,
// longitude 90 gives x = 270 / 360 * 512 = 384 and y = 256.
void TileServer::welt_pixel(double lat, double lon, int zoom, double& x, double& y) {
    const double n = 256.0 * std::ldexp(1.0, zoom);
    const double phi = lat * M_PI / 180;
    x = (lon + 180) / 360 * n;
    y = (1 - std::asinh(std::tan(phi)) / M_PI) / 2 * n;
}

TileServer::TileServer() {
    // Port 0 lets the system pick a free one, so tests running side by side do not collide;
    // basis() reports the port chosen.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // The socket arrives as a child of server_, which is a member and no child object of
            // this; without the new parent the destructor's findChildren() would miss it.
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { antworten(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

TileServer::~TileServer() {
    // abort() drops connections at once, the unanswered ones too. The deleteLater() it sets off
    // only queues the deletion, so the pointers in this list stay valid during the loop.
    for (QTcpSocket* s : findChildren<QTcpSocket*>()) s->abort();
}

std::string TileServer::basis() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort());
}

void TileServer::antworten(QTcpSocket* s) {
    // A request line can arrive in pieces; nothing is consumed until it is complete, and the next
    // readyRead tries again.
    if (!s->canReadLine()) return;
    const QByteArray zeile = s->readLine().trimmed();
    s->readAll();
    const QList<QByteArray> teile = zeile.split(' ');
    // "GET /karte.html HTTP/1.1" splits into three parts, of which only the second is used. A line
    // without a path is closed unanswered and not noted.
    if (teile.size() < 2) {
        s->disconnectFromHost();
        return;
    }
    const QByteArray pfad = teile[1];
    // Paths are compared without their query, but anfragen keeps it: "/karte.html?schieben=5,0" is
    // served as /karte.html and noted in full.
    const QByteArray ohne_query = pfad.left(pfad.indexOf('?') < 0 ? pfad.size() : pfad.indexOf('?'));
    anfragen.push_back(pfad.toStdString());
    if (ohne_query == "/haengt") {
        haengend_.push_back(s);
        return;
    }
    if (ohne_query == "/karte.html") {
        const QByteArray body(seite);
        s->write(kopf("200 OK", "text/html; charset=utf-8", body.size()) + body);
        // disconnectFromHost() closes only after the pending bytes have been sent.
        s->disconnectFromHost();
        return;
    }
    int z = 0, x = 0, y = 0;
    if (std::sscanf(ohne_query.constData(), "/tiles/%d/%d/%d.png", &z, &x, &y) == 3 && z >= 0 && z <= 22) {
        // Two pale colours in a chessboard, a grey border, and the marks.
        QImage t(256, 256, QImage::Format_RGB32);
        t.fill((x + y) % 2 ? QColor(235, 240, 225) : QColor(215, 225, 240));
        QPainter p(&t);
        p.setPen(QColor(160, 160, 160));
        p.drawRect(0, 0, 255, 255);
        for (const Marke& m : marken) {
            double wx = 0, wy = 0;
            welt_pixel(m.lat, m.lon, z, wx, wy);
            // World pixel to tile pixel: wx = 300.7 on column 1 gives 300 - 256 = 44. Marks of
            // other tiles fall outside and are clipped, but one at px = 257 still paints column
            // 255, so a block across an edge continues on both tiles.
            const int px = static_cast<int>(std::floor(wx)) - x * 256;
            const int py = static_cast<int>(std::floor(wy)) - y * 256;
            p.fillRect(px - 2, py - 2, 5, 5, QColor(255, 0, 0));
        }
        // The painter has to let go of the image before it is saved.
        p.end();
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        t.save(&b, "PNG");
        s->write(kopf("200 OK", "image/png", png.size()) + png);
        s->disconnectFromHost();
        return;
    }
    const QByteArray body("not here");
    s->write(kopf("404 Not Found", "text/plain", body.size()) + body);
    s->disconnectFromHost();
}

} // namespace testsupport
