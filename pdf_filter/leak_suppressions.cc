// What LeakSanitizer leaves out in a sanitizer build of ROOFPDF: the font and drawing libraries
// keep their caches (fonts found, patterns, glyphs) for the life of the process and never free
// them; they are the libraries' own, not leaks of this program. In other builds nothing reads it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libcairo.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libfreetype.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n";
}

// Those left out are not listed on the standard error stream, which carries the filter's messages.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
