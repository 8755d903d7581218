#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace brunavia {

// The name of the N-th copy kept of `file`, beside it: "NAME (copia N).EXT".
std::filesystem::path nome_copia(const std::filesystem::path& file, unsigned n);

// Keeps the file at `file` when it is about to be replaced by `nuovo` and holds other bytes:
// its bytes go to a new file beside it, the first free name of nome_copia (created
// exclusively, so that an earlier copy is never overwritten). Returns the copy's path; nothing
// when there is no such file or it already holds exactly `nuovo`. Throws ErroreFile when the
// file cannot be read or the copy cannot be written (no partial copy is left).
std::optional<std::filesystem::path> conserva_se_diverso(const std::filesystem::path& file,
                                                         std::string_view nuovo);

}  // namespace brunavia
