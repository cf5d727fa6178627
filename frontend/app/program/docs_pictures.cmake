# docs_pictures.cmake - copies the scenario's pictures that the README shows into docs/.
#   cmake -DSHOTS=build/first-analysis -DDOCS=docs -P docs_pictures.cmake
# The scenario numbers its pictures in the order it takes them ("17-depth-view.png"); each one
# is found by its name alone, and must be there exactly once.
set(pictures
  main-after-run=main_window
  soil-constants-sample=soil_editor
  input-motion-sample=input_motion
  report-page=report_page
  depth-view=depth_view
  wave-page=time_history_page)
file(MAKE_DIRECTORY "${DOCS}")
foreach(pair IN LISTS pictures)
  string(REPLACE "=" ";" names "${pair}")
  list(GET names 0 shot)
  list(GET names 1 doc)
  file(GLOB found "${SHOTS}/[0-9][0-9]-${shot}.png")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${count} pictures named ${shot} in ${SHOTS}: ${found}")
  endif()
  file(COPY_FILE "${found}" "${DOCS}/${doc}.png")
  message(STATUS "${DOCS}/${doc}.png from ${found}")
endforeach()
