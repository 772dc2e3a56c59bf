// Runtime functions that SDL's browser code calls by name from its inline JavaScript, which the
// linker cannot see: keeping this one function keeps them in the program.
mergeInto(LibraryManager.library, {
  fingerpaint_keep_sdl_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  fingerpaint_keep_sdl_runtime: function () {},
});
