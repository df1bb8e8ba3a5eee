#pragma once
// A small web map host on the loopback interface for the web map tests: it serves a map page
// of its own (no outside scripts) that lays Web-Mercator tiles around the view named in its
// address (#map=zoom/lat/lon), keeps its view in that address and moves with the mouse (drag
// to pan, wheel to zoom) as a web map does; generated tiles with marks at given positions;
// and an address that never answers.
//
// Paths: /karte.html (the page; ?schieben=dx,dy moves it by that many pixels 100 ms after it
// loaded), /tiles/z/x/y.png, /haengt (accepted, never answered).
#include <QObject>
#include <QTcpServer>

#include <string>
#include <vector>

class QTcpSocket;

namespace testsupport {

class TileServer : public QObject {
    Q_OBJECT
public:
    TileServer();
    ~TileServer() override;

    // "http://127.0.0.1:port".
    std::string basis() const;

    // Positions (degrees) marked on the tiles with a red 5 × 5 block centred on their pixel.
    struct Marke {
        double lat, lon;
    };
    std::vector<Marke> marken;

    // The paths asked for, in order.
    std::vector<std::string> anfragen;

    // The pixel of a position at a zoom level in the Web-Mercator world of 256 × 2^zoom
    // pixels, written apart from the program's projections.
    static void welt_pixel(double lat, double lon, int zoom, double& x, double& y);

private:
    void antworten(QTcpSocket* s);
    QTcpServer server_;
    std::vector<QTcpSocket*> haengend_;
};

} // namespace testsupport
