#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The placement constants of the format: how the compile lays rows into cells and the plan,
// and how the tool reads the cells back. The compile, decompile, check and dump read these and
// keep no copy.
namespace brunavia {

// One cell covers 50 metres: cell k holds metres 50k to 50k + 49.
inline constexpr std::int32_t kMetriCella = 50;
// The same, for the conversions of a position to a cell, which divide in floating point.
inline constexpr double kMetriCellaReali = kMetriCella;
// The longest line, in metres.
inline constexpr std::int32_t kLunghezzaMassima = 1'000'000;
// The model runs this far beyond the line's end: the cells and the plan of a line of length L
// reach L + kMargineMetri metres.
inline constexpr std::int32_t kMargineMetri = 7000;
// A row's position must leave it inside the cells: (position + margin) / 50 may not exceed the
// last cell. The margin is kMarginePosizione metres for every row with a position, and
// kMargineStazione for a station.
inline constexpr double kMarginePosizione = 100.0;
inline constexpr double kMargineStazione = 800.0;
// The last plan point of the longest line.
inline constexpr std::int32_t kUltimoPuntoMassimo = kLunghezzaMassima + kMargineMetri;

// Curvature per metre of the curve classes 1 to 6 (radius 10000, 5000, 2500, 1000, 500 and
// about 333 metres), and the class digits a curve keyword names them by, lowest first.
inline constexpr std::array<double, 6> kCurvature = {0.0001, 0.0002, 0.0004, 0.001, 0.002, 0.003};
inline constexpr std::array<std::string_view, 6> kCifreClasse = {"1", "2", "3", "4", "5", "6"};
// The plan computes no point beyond this index inside a curve row.
inline constexpr std::int64_t kLimiteGeometria = 1'000'000;

// A cell keeps a gradient as gradient + kGradoLivello (low eight bits): a level cell holds 100.
inline constexpr std::int32_t kGradoLivello = 100;

// Climbing stretches: a kind above kMarcaturaMontagna turns on the type-11 markers (every
// kPassoMarcatori-th cell of the stretch, where free) and stands for the kind less
// kMarcaturaMontagna; a stretch starting kDistanzaMontagneUnite metres or less after the
// previous one's end gets kind kTipoMontagneUnite.
inline constexpr std::int32_t kMarcaturaMontagna = 10;
inline constexpr std::int32_t kPassoMarcatori = 4;
inline constexpr std::int32_t kDistanzaMontagneUnite = 150;
inline constexpr std::uint8_t kTipoMontagneUnite = 3;

}  // namespace brunavia
