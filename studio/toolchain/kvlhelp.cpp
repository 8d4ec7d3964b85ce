// Writes the language help page. The build runs it so that the page beside
// the studio always describes the compiler it was built with.

#include <cstdio>
#include <string>

#include "HelpDocument.h"
#include "ProjectFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kvlhelp OUTPUT.html\n");
    return 2;
  }
  std::string error;
  if (!kvl::WriteFileBytes(argv[1], kvl::LanguageHelpHtml(), &error)) {
    std::fprintf(stderr, "kvlhelp: cannot write %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return 0;
}
