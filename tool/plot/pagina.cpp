/*
 * Pagina accumulates SVG elements as text in svg_ and records each text's estimated box in
 * scritte_. chiudi, callable only on an rvalue, wraps the body in the svg header with a white
 * background and hands over both the text and the boxes. linea_verticale_libera routes a vertical
 * line around the boxes recorded so far, so it only avoids texts added before it. The free helpers
 * build attribute strings and path data, and larghezza_testo estimates a text's width from its
 * character classes.
 */
#include "tool/plot/pagina.h"

#include <algorithm>
#include <cstdio>

#include "tool/comune/testo.h"
#include "tool/plot/stile.h"

namespace brunavia::strumento {
namespace disegno {

// Coordinates are written with one decimal, so 12.345 becomes "12.3".
std::string n(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", v);
    return t;
}

void Pagina::testo(double x, double y, std::string_view t, double corpo, std::string_view ancora,
                   std::string_view attributi) {
    const double w = larghezza_testo(t, corpo);
    // The box's left edge depends on the anchor: with a width of 100 at x = 200, "middle" gives
    // 150, "end" gives 100, and anything else gives 200.
    const double sinistra = ancora == "middle" ? x - w / 2 : ancora == "end" ? x - w : x;
    // The box's top is the baseline y raised by the font's ascent.
    scritte_.push_back(
        {sinistra, y - ascesa_testo(corpo), w, altezza_testo(corpo), std::string(t)});
    svg_ += "<text x=\"" + n(x) + "\" y=\"" + n(y) + "\" font-size=\"" + n(corpo) +
            "\" text-anchor=\"" + std::string(ancora) + "\"";
    if (!attributi.empty()) svg_ += " " + std::string(attributi);
    // The text is escaped for XML, while attributi go into the tag as given.
    svg_ += ">" + testo_xml(t) + "</text>\n";
}

void Pagina::linea(double x1, double y1, double x2, double y2, std::string_view tratto) {
    svg_ += "<line x1=\"" + n(x1) + "\" y1=\"" + n(y1) + "\" x2=\"" + n(x2) + "\" y2=\"" + n(y2) +
            "\" " + std::string(tratto) + "/>\n";
}

// Draws only the parts of the vertical line at x that fall between the texts whose boxes, widened
// by kAria, cover x.
void Pagina::linea_verticale_libera(double x, double y1, double y2, std::string_view tratto) {
    constexpr double kAria = 2;  // kept free around a text
    std::vector<std::pair<double, double>> vuoti;
    for (const Scritta& s : scritte_) {
        if (x >= s.x - kAria && x <= s.x + s.larghezza + kAria)
            vuoti.emplace_back(s.y - kAria, s.y + s.altezza + kAria);
    }
    // Sorting by top walks the gaps downward, and taking the max of the ends merges overlapping
    // gaps.
    std::sort(vuoti.begin(), vuoti.end());
    double da = y1;
    for (const auto& [inizio, fine] : vuoti) {
        // For example, y1 = 0 and y2 = 100 with gaps [10, 20] and [15, 30] draw 0 to 10, then 30
        // to 100.
        if (inizio > da) linea(x, da, x, std::min(inizio, y2), tratto);
        da = std::max(da, fine);
        // A gap reaching the bottom leaves nothing more to draw.
        if (da >= y2) return;
    }
    // Draws the remaining piece below the last gap, or the whole line when no text covers x.
    linea(x, da, x, y2, tratto);
}

void Pagina::rettangolo(double x, double y, double w, double h, std::string_view stile,
                        std::string_view titolo) {
    // The width is kept at 0.5 or more, so a zero-width bar still shows.
    forma("rect x=\"" + n(x) + "\" y=\"" + n(y) + "\" width=\"" + n(std::max(w, 0.5)) +
              "\" height=\"" + n(h) + "\" " + std::string(stile),
          "rect", titolo);
}

void Pagina::percorso(const std::string& d, std::string_view stile, std::string_view titolo) {
    forma("path d=\"" + d + "\" " + std::string(stile), "path", titolo);
}

void Pagina::cerchio(double x, double y, double r, std::string_view stile,
                     std::string_view titolo) {
    forma("circle cx=\"" + n(x) + "\" cy=\"" + n(y) + "\" r=\"" + n(r) + "\" " + std::string(stile),
          "circle", titolo);
}

void Pagina::polilinea(const std::vector<std::pair<double, double>>& punti,
                       std::string_view stile) {
    // Fewer than two points make no line, so nothing is written.
    if (punti.size() < 2) return;
    std::string p;
    for (const auto& [x, y] : punti) p += n(x) + "," + n(y) + " ";
    svg_ += "<polyline fill=\"none\" points=\"" + p + "\" " + std::string(stile) + "/>\n";
}

void Pagina::poligono(const std::vector<std::pair<double, double>>& punti, std::string_view stile) {
    // A polygon needs three points; fewer write nothing.
    if (punti.size() < 3) return;
    std::string p;
    for (const auto& [x, y] : punti) p += n(x) + "," + n(y) + " ";
    svg_ += "<polygon points=\"" + p + "\" " + std::string(stile) + "/>\n";
}

// Being rvalue-only, chiudi moves the boxes out, and the Pagina is not meant to be used
// afterwards.
Disegno Pagina::chiudi(double altezza) && {
    Disegno d;
    d.svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
        n(kLarghezzaPagina) + "\" height=\"" + n(altezza) + "\" viewBox=\"0 0 " +
        n(kLarghezzaPagina) + " " + n(altezza) + "\" font-family=\"" + kCarattere +
        "\">\n<rect x=\"0\" y=\"0\" width=\"" + n(kLarghezzaPagina) + "\" height=\"" + n(altezza) +
        "\" fill=\"#ffffff\"/>\n" + svg_ + "</svg>\n";
    d.scritte = std::move(scritte_);
    return d;
}

void Pagina::forma(const std::string& apertura, std::string_view elemento,
                   std::string_view titolo) {
    // With a title, the element gets a <title> child, which viewers show as a tooltip.
    if (titolo.empty()) {
        svg_ += "<" + apertura + "/>\n";
    } else {
        svg_ += "<" + apertura + "><title>" + testo_xml(titolo) + "</title></" +
                std::string(elemento) + ">\n";
    }
}

std::string riempi(const char* c) {
    return std::string("fill=\"") + c + "\"";
}
std::string tratto(const char* c, double spessore) {
    return std::string("stroke=\"") + c + "\" stroke-width=\"" + n(spessore) + "\"";
}
std::string contorno(const char* c, double spessore) {
    return "fill=\"none\" " + tratto(c, spessore);
}

// The base runs from x-mezza to x+mezza at y = base, and the apex is at (x, alto).
std::string triangolo(double x, double base, double alto, double mezza) {
    return "M" + n(x - mezza) + "," + n(base) + " L" + n(x + mezza) + "," + n(base) + " L" + n(x) +
           "," + n(alto) + " Z";
}

// The vertices are top, right, bottom and left, each r from the centre.
std::string rombo(double x, double y, double r) {
    return "M" + n(x) + "," + n(y - r) + " L" + n(x + r) + "," + n(y) + " L" + n(x) + "," +
           n(y + r) + " L" + n(x - r) + "," + n(y) + " Z";
}

}  // namespace disegno

double larghezza_testo(std::string_view utf8, double corpo) {
    double em = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Skipping continuation bytes counts each UTF-8 character once; a non-ASCII character
        // counts 0.8 em through its lead byte.
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of a UTF-8 character
        // The width is the sum in em times the font size: "Ab " gives 0.8+0.65+0.35 = 1.8 em,
        // which is 18 at size 10.
        if (c == 'M' || c == 'W' || c == 'm' || c == 'w') {
            em += 1.0;
        } else if (c >= 'A' && c <= 'Z') {
            em += 0.8;
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            em += 0.65;
        } else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == '\'' || c == 'i' ||
                   c == 'l') {
            em += 0.35;
        } else if (c < 0x80) {
            em += 0.6;
        } else {
            em += 0.8;
        }
    }
    return em * corpo;
}

}  // namespace brunavia::strumento
