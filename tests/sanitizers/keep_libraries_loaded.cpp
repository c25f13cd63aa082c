// Linked into the sanitized builds only. LeakSanitizer looks for leaks at exit, after
// libglvnd has already unloaded Mesa's driver, so leaks inside the driver would be reported
// from "<unknown module>", which no suppression can name. Keeping every library loaded until
// the process ends lets lsan.supp name them by library.
extern "C" int dlclose(void *) { return 0; }
