# Our own targets build with warnings on; framework headers come in as system headers.
function(kav_target_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
