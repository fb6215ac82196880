// LeakSanitizer reads the stacks of leaked blocks at exit. SDL unloads its GL, EGL and udev libraries
// (and with them Mesa's drivers) when its video subsystem quits, so the blocks those libraries keep
// for the life of the process are reported with frames in no module, and no suppression can name
// them. In a sanitizer build the test binary and the game therefore keep every library they have
// loaded: this definition takes the place of the C library's for every module, since the executable
// comes first in symbol lookup. A library opened again gets the handle it had.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMBERLO_KEEP_LIBRARIES_LOADED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAMBERLO_KEEP_LIBRARIES_LOADED
#endif

#if defined(TAMBERLO_KEEP_LIBRARIES_LOADED)

extern "C" int dlclose(void*) { return 0; }

#endif
