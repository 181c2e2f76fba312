"""A page loaded through WebDriver, as Chromium's and WebKit's drivers
(Selenium) both do it, within a limit: a page that does not load in time
fails the check instead of holding it for the driver's five minutes."""

from selenium.common.exceptions import TimeoutException


def load_within(driver, load, seconds):
    """Runs load() (driver.get, driver.refresh) with seconds to finish it."""
    before = driver.timeouts.page_load
    driver.set_page_load_timeout(seconds)
    try:
        load()
    except TimeoutException:
        raise AssertionError(f"the page did not load within {seconds} s") from None
    finally:
        driver.set_page_load_timeout(before)
