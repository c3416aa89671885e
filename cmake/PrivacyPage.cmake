# The privacy page of the site (web/site/privacy.html) compiled into TARGET
# as privacyPageHtml(): the grown-ups' corner shows its words on every platform.
function(pimbrella_embed_privacy_page target root)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/PrivacyPage.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${root}/web/site/privacy.html -DOUT=${out} -DNAME=privacyPageHtml
            -P ${root}/cmake/EmbedPage.cmake
    DEPENDS ${root}/web/site/privacy.html ${root}/cmake/EmbedPage.cmake
    COMMENT "Compiling the privacy page's words into the game")
  target_sources(${target} PRIVATE ${out})
endfunction()
