#pragma once
// Qt WebEngine's Chromium frees some of its own objects with a sized delete
// of a base type; AddressSanitizer reports that inside the library. Tests that
// run the browser switch only that check off (the sanitizer reads this at start).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif
