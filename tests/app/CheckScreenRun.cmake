# Runs `quiver` with scripted input and with screenshots, and checks exit codes and files.
# -DQUIVER=path to the program, -DWORK=a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/ExpectExit.cmake)

# A headless run given only a timeline stops once the timeline has played.
file(WRITE ${WORK}/tap.json [=[{"input": [
    {"frame": 2, "touch": "Began", "position": [0.5, 0.5]},
    {"frame": 4, "touch": "Moved", "position": [0.6, 0.5]},
    {"frame": 6, "touch": "Ended"}
]}]=])
expect_exit(0 --headless --input ${WORK}/tap.json --store ${WORK}/store.db --trace ${WORK}/trace.jsonl)
file(READ ${WORK}/trace.jsonl trace)
if(NOT trace MATCHES "\"event\":\"Quit\",\"frames\":6")
    message(FATAL_ERROR "the run did not stop with its timeline:\n${trace}")
endif()

# A bad timeline is refused, naming the entry and the field.
file(WRITE ${WORK}/bad.json [=[[{"frame": 1, "touch": "Began", "position": [2, 0.5]}]]=])
expect_exit(1 --headless --input ${WORK}/bad.json --store ${WORK}/store.db)
if(NOT LAST_ERR MATCHES "bad.json: line 1, column 2: input\\[0\\]\\.position: \\[2, 0.5\\] is off screen")
    message(FATAL_ERROR "unclear error for a bad timeline:\n${LAST_ERR}")
endif()

# A timeline that could not play out in any sensible time fails at the headless frame limit
# instead of running for ever. An empty scene keeps the 36000 frames cheap.
file(WRITE ${WORK}/content/settings/project.json [=[{"kind": "settings", "buildList": ["Empty.json"]}]=])
file(WRITE ${WORK}/content/Empty.json [=[{"kind": "scene", "objects": []}]=])
foreach(when [=["frame": 9200000000000000000]=] [=["time": 1e308]=])
    file(WRITE ${WORK}/late.json "[{${when}, \"touch\": \"Began\", \"position\": [0.5, 0.5]}]")
    expect_exit(1 --headless --content ${WORK}/content --input ${WORK}/late.json --store ${WORK}/store.db)
    if(NOT LAST_ERR MATCHES "--input: the timeline had not played out after 36000 frames")
        message(FATAL_ERROR "unclear error for a timeline that does not end (${when}):\n${LAST_ERR}")
    endif()
endforeach()

# Output that cannot be written fails the run, naming the path and the reason.
if(EXISTS /dev/full)
    expect_exit(1 --headless --frames 2 --store ${WORK}/store.db --trace /dev/full)
    if(NOT LAST_ERR MATCHES "--trace /dev/full: writing '/dev/full' failed: No space left on device")
        message(FATAL_ERROR "unclear error for a trace that cannot be written:\n${LAST_ERR}")
    endif()
endif()
expect_exit(1 --headless --frames 2 --store ${WORK}/store.db --screenshot ${WORK})
if(NOT LAST_ERR MATCHES "--screenshot .* is a folder, not a file")
    message(FATAL_ERROR "unclear error for a folder as the screenshot:\n${LAST_ERR}")
endif()

# Headless runs draw nothing, so they cannot take a screenshot.
expect_exit(1 --headless --frames 2 --store ${WORK}/store.db --screenshot ${WORK}/none.png)
if(EXISTS ${WORK}/none.png)
    message(FATAL_ERROR "a headless run wrote a screenshot")
endif()

# Under SDL's offscreen driver the shapes scene renders and its screenshot is written.
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
expect_exit(0 --scene samples/render/ShapesScene.json --frames 4 --screenshot-frame 3 --screenshot ${WORK}/shot.png
            --store ${WORK}/store.db)
if(NOT EXISTS ${WORK}/shot.png)
    message(FATAL_ERROR "no screenshot was written")
endif()
if(EXISTS /dev/full)
    expect_exit(1 --scene samples/render/ShapesScene.json --frames 2 --screenshot /dev/full --store ${WORK}/store.db)
    if(NOT LAST_ERR MATCHES "--screenshot /dev/full: cannot write the screenshot: No space left on device")
        message(FATAL_ERROR "unclear error for a screenshot that cannot be written:\n${LAST_ERR}")
    endif()
endif()
file(READ ${WORK}/shot.png header LIMIT 8 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "the screenshot is not a PNG: ${header}")
endif()
