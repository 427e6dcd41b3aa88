/*
 * Formats a fault for display, dropping the line number when it is not positive.
 */
#include "assetmaker/source_error.hpp"

namespace assetmaker {

std::string SourceError::text() const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

}  // namespace assetmaker
