# Runs `quiver --headless` a few ways and checks exit codes, the trace and the store file.
# -DQUIVER=path to the program, -DWORK=a scratch folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/ExpectExit.cmake)

# A normal run: three frames, a trace that starts and quits, a store file made.
expect_exit(0 --headless --frames 3 --seed 7 --store ${WORK}/store.db --trace ${WORK}/trace.jsonl)
file(READ ${WORK}/trace.jsonl trace)
if(NOT trace MATCHES "\"source\":\"App\",\"event\":\"Start\"" OR NOT trace MATCHES "\"event\":\"Quit\",\"frames\":3")
    message(FATAL_ERROR "trace lacks App Start/Quit lines:\n${trace}")
endif()
if(NOT EXISTS ${WORK}/store.db)
    message(FATAL_ERROR "no store file was made")
endif()

# Files the run cannot use are refused before anything is written.
expect_exit(1 --headless --frames 1 --store ${WORK})
expect_exit(1 --headless --frames 1 --store ${WORK}/missing/store.db)
expect_exit(1 --headless --frames 1 --store ${WORK}/store.db --input ${WORK}/no-such-input.json)
expect_exit(1 --headless --frames 1 --store ${WORK}/store.db --scene no/such/scene.json)
expect_exit(1 --headless --frames 1 --store ${WORK}/store.db --content ${WORK}/missing-content)
expect_exit(2 --headless --frames many)

# The README's runs on a fresh store: the consent pop-up is accepted by a scripted tap, and the
# level (or the range, started on its own through the level loader) is played to its end. Nobody
# aims, so the first level, the tutorial, is lost to its enemies' fire; so is the next run on that
# store, in which nobody touches the screen at all.
set(inputs ${CMAKE_CURRENT_LIST_DIR}/../content/scenarios/input)
expect_exit(0 --headless --until-end --seed 1 --input ${inputs}/AcceptConsent.json --store ${WORK}/first.db
            --trace ${WORK}/first.jsonl)
file(READ ${WORK}/first.jsonl trace)
if(NOT trace MATCHES "\"event\":\"Accepted\".*\"event\":\"OnStartGame\".*\"event\":\"OnLoseGame\"")
    message(FATAL_ERROR "a first start did not accept the consent, start and lose the level:\n${trace}")
endif()
expect_exit(0 --headless --until-end --seed 1 --store ${WORK}/first.db --trace ${WORK}/untouched.jsonl)
file(READ ${WORK}/untouched.jsonl trace)
if(NOT trace MATCHES "\"scene\":\"levels/Tutorial.json\".*\"source\":\"Player\",\"event\":\"Hit\",[^\n]*\"health\":0}.*\"event\":\"OnLoseGame\""
   OR trace MATCHES "\"event\":\"Shown\"")
    message(FATAL_ERROR "an untouched run on a store with consent did not lose the tutorial to enemy fire:\n${trace}")
endif()
expect_exit(0 --headless --until-end --scene levels/Range.json --input ${inputs}/RangeSweep.json
            --store ${WORK}/range.db --trace ${WORK}/range.jsonl)
file(READ ${WORK}/range.jsonl trace)
if(NOT trace MATCHES "\"event\":\"LoadLevel\",\"level\":1,\"levelId\":-1,\"scene\":\"levels/Range.json\""
   OR NOT trace MATCHES "\"event\":\"OnWinGame\"")
    message(FATAL_ERROR "the range was not played through the level loader to a win:\n${trace}")
endif()
