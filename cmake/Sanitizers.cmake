if(QUIRN_SANITIZE)
    add_compile_options(-fsanitize=${QUIRN_SANITIZE} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${QUIRN_SANITIZE})
endif()
