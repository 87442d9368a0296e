// Build step: writes the empty document template "data.dat" to the path given.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "document/schema/document_schema.h"

// Writes "<out>.part" first and renames it only after createEmptyDocument succeeds, so a failed
// build leaves nothing under the final name.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out(argv[1]);
  const fs::path partial = out.string() + ".part";
  try {
    fs::create_directories(out.parent_path());
    // A stale partial file is removed first because createEmptyDocument refuses an existing path.
    fs::remove(partial);
    cantivo::document::createEmptyDocument(partial.string());
    fs::rename(partial, out);
  } catch (const std::exception& e) {
    std::error_code ignored;
    // The error_code overload keeps cleanup from throwing again inside the handler.
    fs::remove(partial, ignored);
    std::fprintf(stderr, "make_template: %s\n", e.what());
    return 1;
  }
  return 0;
}
